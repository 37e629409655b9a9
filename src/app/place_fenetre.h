// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Keeps a top-level window on its screen, as a field laptop's (1366x768, 1280x720) needs: never
// wider or taller than the available area, its frame included, and wholly on it. Called when the
// window shows, so that a size inherited from a larger screen or from another window is mended.
void tient_sur_l_ecran(QWidget* fenetre);
