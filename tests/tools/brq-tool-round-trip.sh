#!/usr/bin/env bash
# Round-trips a folder of files through brq-tool: pack with every flag combination, list, extract
# each entry and compare it with its source; a damaged container is refused.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export BRELLOQUIN_DATA_KEY=TESTKEY1
unset BRELLOQUIN_SAVEGAME_KEY

mkdir -p "$work/in/sub"
: > "$work/in/empty.bin"
printf 'plain text\r\nwith lines\n' > "$work/in/a.txt"
seq 1 20000 > "$work/in/sub/numbers.txt"
head -c 700000 /dev/zero | tr '\0' 'x' > "$work/in/sub/big.bin"
printf '\x00\x01\x02\xff\xfe' > "$work/in/z.raw"
mapfile -t sources < <(find "$work/in" -type f | LC_ALL=C sort)

fail() { echo "FAIL: $*" >&2; exit 1; }

for flags in 0 1 2 3; do
    "$tool" pack "$work/game.dat" --flags "$flags" "$work/in" > "$work/pack.out"
    [ -f "$work/game.brq" ] || fail "kind v should write game.brq"
    "$tool" list "$work/game.brq" > "$work/list.out"
    [ "$(head -1 "$work/list.out")" = $'index\toffset\tstored\toriginal\tflags' ] || fail "list header"
    [ "$(($(wc -l < "$work/list.out") - 1))" -eq "${#sources[@]}" ] || fail "entry count"
    for i in "${!sources[@]}"; do
        "$tool" extract "$work/game.brq" "$i" "$work/out.bin"
        cmp -s "${sources[$i]}" "$work/out.bin" || fail "entry $i with flags $flags differs from ${sources[$i]}"
        entry_flags="$(awk -v row=$((i + 2)) 'NR == row { print $5 }' "$work/list.out")"
        [ "$entry_flags" = "$flags" ] || fail "entry $i lists flags $entry_flags, not $flags"
    done
    grep -q "^0	.*/in/a.txt#v#-01#00000#$" "$work/pack.out" || fail "pack should print entry paths"
done

# Raw extraction hands out the stored bytes: scrambled, they differ from the source.
"$tool" pack "$work/game.dat" --flags 2 "$work/in/a.txt" > /dev/null
"$tool" extract --raw "$work/game.brq" 0 "$work/raw.bin"
! cmp -s "$work/in/a.txt" "$work/raw.bin" || fail "raw extraction should keep the scramble"
[ "$(stat -c %s "$work/raw.bin")" = "$(stat -c %s "$work/in/a.txt")" ] || fail "raw length"

# A savegame uses the savegame key by default, and keeps its extension; numbered kinds name the number.
"$tool" pack --kind g "$work/save01.dat" --flags 3 "$work/in/a.txt" > /dev/null
"$tool" extract --kind g "$work/save01.dat" 0 "$work/out.bin"
cmp -s "$work/in/a.txt" "$work/out.bin" || fail "savegame entry"
! "$tool" list "$work/save01.dat" > /dev/null 2>&1 || fail "the data-file key must not open a savegame"
"$tool" pack --kind s --number 4 "$work/scenes" "$work/in/a.txt" > /dev/null
[ -f "$work/scenes.bq004" ] || fail "kind s number 4 should write scenes.bq004"

# A damaged container is refused, never read.
"$tool" pack "$work/game.dat" "$work/in/a.txt" > /dev/null
printf 'X' | dd of="$work/game.brq" bs=1 seek=12 conv=notrunc status=none
! "$tool" list "$work/game.brq" > /dev/null 2> "$work/err.out" || fail "a damaged header must be refused"
grep -q "Invalid header" "$work/err.out" || fail "the refusal should say Invalid header"
! "$tool" extract "$work/game.brq" 5 "$work/out.bin" 2> /dev/null || fail "extract from a damaged container"
status=0
"$tool" bogus > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown command is a usage error (status 2, got $status)"
echo "brq-tool round trip passed"
