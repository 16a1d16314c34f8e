#!/usr/bin/env bash
# cmake --install of the game into a temporary prefix, then moved elsewhere:
# the installed program plays headless with the art installed beside it, not
# with the source tree's, and draws the factory.
#   install_run.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
[ -x "$work/prefix/bin/glacimo" ] || { echo "no $work/prefix/bin/glacimo"; exit 1; }
for folder in xhd hd sd; do
  [ -d "$work/prefix/share/glacimo/assets/$folder" ] || { echo "the art folder $folder was not installed"; exit 1; }
done
# A prefix is found from the program's own folder, so it still plays after being moved.
mv "$work/prefix" "$work/moved"
game="$work/moved/bin/glacimo"
"$game" --headless --seconds 2 --data-dir "$work/data" --screenshot "$work/shot.png" 2> "$work/game.log" ||
  { echo "the installed game did not play:"; cat "$work/game.log"; exit 1; }
[ -s "$work/shot.png" ] || { echo "the installed game drew nothing"; exit 1; }
# The art it plays with is the installed one: a picture taken from there is missed.
for folder in xhd hd sd; do rm "$work/moved/share/glacimo/assets/$folder/splash.png"; done
"$game" --headless --seconds 1 --data-dir "$work/data2" 2> "$work/game2.log" || true
grep -q "splash.png" "$work/game2.log" ||
  { echo "the installed game did not read its installed art:"; cat "$work/game2.log"; exit 1; }
echo "the installed game plays with its installed art"
