#!/usr/bin/env bash
# Converts a small GIF to PNG with brq-tool picture, from a plain file and from a container entry,
# reads the PNG back through the tool, and checks that bad input is refused.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export BRELLOQUIN_DATA_KEY=TESTKEY1

fail() { echo "FAIL: $*" >&2; exit 1; }

# 2 x 2 pixels: red, green / blue, white.
printf 'GIF89a\x02\x00\x02\x00\x81\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff' > "$work/a.gif"
printf '\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x03\x44\x34\x05\x00\x3b' >> "$work/a.gif"

"$tool" picture "$work/a.gif" "$work/a.png"
[ "$(head -c 8 "$work/a.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
# Width 2, height 2, 8 bits, palette form for 4 colours.
[ "$(od -An -tx1 -j16 -N10 "$work/a.png" | tr -d ' \n')" = "00000002000000020803" ] || fail "PNG header"
grep -q "Brelloquin Player" "$work/a.png" || fail "text chunks"

# The PNG reads back into the same picture.
"$tool" picture "$work/a.png" "$work/b.png"
cmp -s "$work/a.png" "$work/b.png" || fail "PNG read back differs"

# The same picture as an entry of a container, opened by its entry path.
entry="$("$tool" pack "$work/game.dat" --flags 0 "$work/a.gif" | grep "^0	" | cut -f2)"
"$tool" picture --container "$work/game.brq" "$entry" "$work/c.png"
cmp -s "$work/a.png" "$work/c.png" || fail "entry picture differs"

status=0
"$tool" picture "$work/a.txt" "$work/x.png" 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "unknown extension should be a usage error, not $status"
head -c 20 "$work/a.gif" > "$work/short.gif"
status=0
"$tool" picture "$work/short.gif" "$work/x.png" 2> /dev/null || status=$?
[ "$status" = 1 ] || fail "a broken picture should fail, not $status"
echo "brq-tool picture: ok"
