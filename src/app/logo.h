// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

// The program's logo, drawn here: a borehole with a breakthrough curve rising out of it.
QPixmap dessine_logo(int taille);
