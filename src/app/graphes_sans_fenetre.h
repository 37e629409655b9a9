// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "acquisition/programme.h"
#include "app/options.h"

// At the end of a run without window: the points the four charts would show if their window
// were opened now (--graphes-points), and that window drawn to an image (--image-graphes).
// False with a French message when a file cannot be written.
bool ecrit_graphes_fin_execution(TProgramme& programme, const TOptions& options, QString& erreur);
