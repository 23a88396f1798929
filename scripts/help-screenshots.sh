#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the help's pictures: builds Zoravin (or uses the given build folder),
# starts it on a virtual screen, begins laying one's own cards for «Анна»,
# types the first cards of the pack from the keyboard and photographs the
# layout window with the card chooser open over the next place.
# Usage: scripts/help-screenshots.sh [BUILD_DIR]   (default: build)
# Writes res/help/laying.png.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/on-screen.sh "$@"
target=$PWD/res/help/laying.png

# wait_gone ID: waits until the window is no longer shown.
wait_gone() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 stayed open"
}

main=$(wait_for_window Zoravin | tail -n1)
sleep 1
xdotool windowfocus --sync "$main"

# Расклад > Разложить свои карты... > the first querent, by keyboard once the menu is open.
xdotool mousemove 20 8 click 1
sleep 0.5
xdotool key Down Down Down Down Right Return
prompt=$(wait_for_window Zoravin | tail -n1 | grep -vx "$main" || true)
[ -n "$prompt" ] || prompt=$(xdotool search --onlyvisible --name '^Zoravin$' | tail -n1)
xdotool windowfocus --sync "$prompt"
xdotool type --delay 60 "Анна"
xdotool key Return
sleep 1

# lay NAME: types a card's name on the table as a user does; its first
# letter opens the chooser, Enter lays the card.
lay() {
    xdotool windowfocus --sync "$main"
    xdotool type --delay 40 "${1:0:1}"
    local chooser
    chooser=$(wait_for_window 'Выбор карты' | tail -n1)
    xdotool windowfocus --sync "$chooser"
    xdotool type --delay 40 "${1:1}"
    if [ "${2:-}" != "--leave-open" ]; then
        xdotool key Return
        wait_gone "$chooser"
    fi
}

for card in "туз треф" "6 треф" "7 треф" "8 треф" "9 треф" "10 треф" "валет треф" "дама треф" \
    "король треф" "туз бубен" "6 бубен"; do
    lay "$card"
done
lay "дама" --leave-open
sleep 0.7
import -window root "$shots/screen.png"

# The picture: the screen below the menus and the tool bar, as far as the
# layout window and the chooser reach, in 256 colours to keep the file small.
read -r width height < <(convert "$shots/screen.png" -crop 1280x950+0+50 +repage \
    -bordercolor 'srgb(159,159,159)' -border 1 -fuzz 2% -trim -format '%[fx:page.x+w] %[fx:page.y+h]\n' info:)
chooser=$(wait_for_window 'Выбор карты' | tail -n1)
eval "$(xdotool getwindowgeometry --shell "$chooser")"
right=$((X + WIDTH > width ? X + WIDTH : width))
bottom=$((Y + HEIGHT > height + 50 ? Y + HEIGHT : height + 50))
convert "$shots/screen.png" -crop "$((right + 8))x$((bottom + 8 - 50))+0+50" +repage +dither \
    -colors 256 -define png:compression-level=9 -strip "$target"
echo "$target: $(identify -format '%wx%h' "$target"), $(($(stat -c %s "$target") / 1024)) KB"
