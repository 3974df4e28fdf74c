#!/usr/bin/env bash
# The bash completion of velumbra-album, asked as bash asks it.
set -euo pipefail
script=$(realpath -- "${1:?usage: completion_test.sh COMPLETION-SCRIPT}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p pics/sub album
touch pics/a.jpg pics/B.JPEG pics/c.gif pics/notes.txt pics/d.png list.txt
# shellcheck source=/dev/null
source "$script"

complete_line() {  # words... ; the last word is the one being completed
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _velumbra_album
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

failures=0
expect() {  # expected-replies words...
  local expected=$1 got
  shift
  got=$(complete_line "$@")
  if [[ $got != "$expected" ]]; then
    echo "FAIL: $* -> '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

expect "--dry-run" velumbra-album --dr
expect "--null" velumbra-album --nu
expect "--index" velumbra-album --in
expect "--keep-metadata" velumbra-album --index --max-size 2048 --ke
expect "--max-size" velumbra-album --ma
expect "--quality" velumbra-album --qu
expect "--jobs" velumbra-album --jo
expect "date" velumbra-album --sort d
expect "--tree" velumbra-album --tr
expect "pics" velumbra-album --tree pi
expect "--theme --thumb-size" velumbra-album --index --th
expect "--theme --thumb-size --title --tree" velumbra-album --t
expect "modern" velumbra-album --theme m
expect "classic modern" velumbra-album --theme ""
expect "album" velumbra-album --output al
expect "list.txt" velumbra-album --from li
expect "pics/B.JPEG pics/a.jpg pics/c.gif pics/d.png pics/sub" velumbra-album pics/
expect "" velumbra-album --title "pi"
# A number follows: no file names, though "pics/" would match some.
for option in --thumb-size --max-size --quality --jobs; do
  expect "" velumbra-album --index "$option" pi
  expect "" velumbra-album --index "$option" ""
done
expect "pics/a.jpg" velumbra-album --index --thumb-size 200 pics/a
expect "" velumbra-album -- --d
expect "pics/a.jpg" velumbra-album --output album -- pics/a
(( failures == 0 )) && echo "completion: all cases pass"
exit $((failures > 0))
