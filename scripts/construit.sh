#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (Release with debug information).
# AVERTISSEMENTS_FATALS=1 (as the CI sets it): any compiler warning stops the build.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
fatals=OFF
if [ "${AVERTISSEMENTS_FATALS:-0}" = 1 ]; then fatals=ON; fi
cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="$fatals" >/dev/null
cmake --build "$racine/build" -j"$(nproc)"
