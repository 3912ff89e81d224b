#!/usr/bin/env bash
# Draws the rich test panel and keeps the picture as the one the golden test compares with
# (tests/resources/golden/rich_panel.png). Run it only when the drawing changes on purpose, and
# look at the picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/golden -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSERA_GUI=OFF > /dev/null
cmake --build build/golden --target panel_golden -j 6
mkdir -p tests/resources/golden
build/golden/tests/panel_golden tests/resources/golden/rich_panel.png
echo "Written tests/resources/golden/rich_panel.png"
