#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures: builds Zoravin (or uses the given build folder),
# starts it on a virtual screen, tells a fortune for «Анна» and photographs it,
# then opens the interpretation window and photographs that.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
# Writes docs/fortune.png and docs/interpretation.png.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/on-screen.sh "$@"
docs=$PWD/docs
mkdir -p "$docs"

# The MDI area's background, around the layout window.
backdrop='srgb(159,159,159)'
screen_width=1280
screen_height=1024

# window_box ID: prints "X Y WIDTH HEIGHT" of a top-level window.
window_box() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

main=$(wait_for_window Zoravin 1 | head -n1)
sleep 1
xdotool windowfocus --sync "$main"

# Расклад > Новый > the second querent, by keyboard once the menu is open.
xdotool mousemove 20 8 click 1
sleep 0.5
xdotool key Down Right Down Return
prompt=$(wait_for_window Zoravin 2 | grep -vx "$main" | head -n1)
xdotool windowfocus --sync "$prompt"
xdotool type --delay 80 "Анна"
xdotool key Return
# 24 cards, one every 100 ms.
sleep 4
import -window root "$shots/fortune.png"

# The layout window is part of the main window, not an X window: find it as what
# stands out of the backdrop below the tool bar, above the status bar.
read -r width height left top < <(convert "$shots/fortune.png" \
    -crop "${screen_width}x900+0+50" +repage -bordercolor "$backdrop" -border 1 \
    -fuzz 2% -trim -format '%w %h %X %Y\n' info:)
fortune_right=$((left - 1 + width))
fortune_bottom=$((top - 1 + 50 + height))

xdotool windowfocus --sync "$main"
xdotool key F9
# A fortune's reading names the querent and the time in its title.
interpretation=$(wait_for_window 'Интерпретация.*' 1 | head -n1)
sleep 0.5
import -window root "$shots/interpretation.png"
read -r ix iy iwidth iheight < <(window_box "$interpretation")

# save CROP_RIGHT CROP_BOTTOM SOURCE TARGET: the screen from its top-left corner
# to a margin beyond the given edges, in 256 colours to keep the file small.
save() {
    local right=$(($1 + 16)) bottom=$(($2 + 16))
    ((right > screen_width)) && right=$screen_width
    ((bottom > screen_height)) && bottom=$screen_height
    convert "$3" -crop "${right}x${bottom}+0+0" +repage +dither -colors 256 \
        -define png:compression-level=9 -strip "$4"
    echo "$4: ${right}x${bottom}, $(($(stat -c %s "$4") / 1024)) KB"
}

save "$fortune_right" "$fortune_bottom" "$shots/fortune.png" "$docs/fortune.png"
save "$((ix + iwidth > fortune_right ? ix + iwidth : fortune_right))" \
    "$((iy + iheight > fortune_bottom ? iy + iheight : fortune_bottom))" \
    "$shots/interpretation.png" "$docs/interpretation.png"
