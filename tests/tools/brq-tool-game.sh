#!/usr/bin/env bash
# Writes a new game with brq-tool and dumps it: the version, the tables in registration order and
# the default objects; unreadable files and bad usage are refused.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" new-game "$work/game.xml"
head -2 "$work/game.xml" | grep -q '^<BrelloquinAdventure version="121">' || fail "root element and version"
grep -q 'GameHoldTime="600"' "$work/game.xml" || fail "new-game defaults"

"$tool" dump "$work/game.xml" > "$work/dump.out"
[ "$(head -1 "$work/dump.out")" = $'version\t121' ] || fail "dump version line"
[ "$(sed -n 2p "$work/dump.out")" = $'table\tid\tobjects' ] || fail "dump header"
ids="$(awk 'NR > 2 { printf "%s ", $2 }' "$work/dump.out")"
[ "$ids" = "21 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 22 23 24 25 26 27 28 29 30 31 32 33 " ] \
    || fail "tables in registration order, got: $ids"
grep -qx $'Loadings\t21\t1' "$work/dump.out" || fail "one loading"
grep -qx $'Languages\t18\t1' "$work/dump.out" || fail "one language"
grep -qx $'InterfaceClasses\t31\t5' "$work/dump.out" || fail "five interface classes"
grep -qx $'ActiveTexts\t24\t0' "$work/dump.out" || fail "display names of the savegame tables"

# Zero bytes after the root element end the document as its end does: every command reads the
# game as it reads it without them, whatever follows them. A zero byte inside the root is a fault.
"$tool" convert "$work/game.xml" "$work/plain.xml"
"$tool" export-sqlite "$work/game.xml" "$work/plain.db"
for name in one many garbage; do
    cp "$work/game.xml" "$work/zeros.xml"
    case "$name" in
        one) printf '\0' ;;
        many) head -c 4096 /dev/zero ;;
        garbage) printf '\0\0</x>garbage' ;;
    esac >> "$work/zeros.xml"
    "$tool" dump "$work/zeros.xml" > "$work/zeros.out" || fail "dump with zero bytes after the root ($name)"
    cmp -s "$work/dump.out" "$work/zeros.out" || fail "dump with zero bytes after the root ($name) differs"
    "$tool" convert "$work/zeros.xml" "$work/zeros-out.xml" || fail "convert with zero bytes after the root ($name)"
    cmp -s "$work/plain.xml" "$work/zeros-out.xml" || fail "convert with zero bytes after the root ($name) differs"
    "$tool" export-sqlite "$work/zeros.xml" "$work/zeros.db" \
        || fail "export-sqlite with zero bytes after the root ($name)"
    if command -v sqlite3 > /dev/null; then
        [ "$(sqlite3 "$work/plain.db" .dump)" = "$(sqlite3 "$work/zeros.db" .dump)" ] \
            || fail "export-sqlite with zero bytes after the root ($name) differs"
    fi
done
half=$(($(stat -c %s "$work/game.xml") / 2))
{ head -c "$half" "$work/game.xml"; printf '\0'; tail -c +$((half + 1)) "$work/game.xml"; } > "$work/inside.xml"
status=0
"$tool" dump "$work/inside.xml" > /dev/null 2> "$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "a zero byte inside the root fails the load with status 1, got $status"
grep -q "not well-formed" "$work/err.txt" || fail "a zero byte inside the root: no message"

printf 'not a game' > "$work/bad.xml"
status=0
"$tool" dump "$work/bad.xml" > /dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "an unreadable file fails with status 1, got $status"
status=0
"$tool" dump "$work/missing.xml" > /dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a missing file fails with status 1, got $status"
status=0
"$tool" new-game > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "new-game without an output is a usage error, got $status"
status=0
"$tool" dump a.xml b.xml > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "dump takes one file, got $status"
echo "brq-tool new-game and dump passed"
