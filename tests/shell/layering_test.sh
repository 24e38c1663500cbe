#!/usr/bin/env bash
# The folders of src/ depend one way only:
#     driver -> output -> koyomi -> holidays -> calendar -> text
# A file may include headers of its own folder and of folders to its right,
# never of one to its left, so that the include graph has no cycle.  koyomi
# (the almanac) is narrower still: it may include calendar/ and itself only,
# so that it stays a table and its rules, free of text and holidays.
# Usage: layering_test.sh SOURCE_DIR
set -u
src=$(realpath "$1")/src
order=(text calendar holidays koyomi output driver)
# Folders that may include only the folders named with them.
declare -A only=([koyomi]='calendar koyomi')
rank() {
    local i
    for i in "${!order[@]}"; do
        [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}
failures=0
checked=0
for file in "$src"/*/*.h "$src"/*/*.cpp "$src"/*/*.inc; do
    folder=$(basename "$(dirname "$file")")
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        echo "FAIL: src/$folder is in no place of the order ${order[*]}"
        failures=$((failures + 1))
        continue
    fi
    while read -r included; do
        target=${included%%/*}
        theirs=$(rank "$target")
        allowed=${only[$folder]-}
        if [ "$theirs" -lt 0 ] || [ "$theirs" -gt "$own" ] ||
            { [ -n "$allowed" ] && [[ " $allowed " != *" $target "* ]]; }; then
            echo "FAIL: ${file#"$src"/} includes $included"
            failures=$((failures + 1))
        fi
        checked=$((checked + 1))
    done < <(sed -n 's/^ *#include "\([^"]*\)".*/\1/p' "$file")
done
[ "$checked" -gt 0 ] || { echo "FAIL: no includes found under $src"; exit 1; }
if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) against the order ${order[*]}"
    exit 1
fi
echo "all $checked includes follow the order ${order[*]}"
