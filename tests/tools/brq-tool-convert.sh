#!/usr/bin/env bash
# Converts a hand-made game document of data version 99 with brq-tool: the output is a current
# game document (version 121, with the interface classes of the upgrade), converting it again
# gives the same bytes, it exports into SQLite (replacing what the target held, or failing on a
# read-only target), and refused versions fail the command. A long text of quote characters is
# written so that the output reads back, and a text no document can hold fails the command with
# the value named and leaves the output as it was. An object nothing owns that the game links is
# written, and converts again to the same bytes.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The tables of a game document of data version 99 in their order, each empty; the game element
# takes the attributes in the file named second, if any.
game_document() {
    local version="$1" attributes="${2-}"
    printf '<?xml version="1.0" encoding="UTF-8"?>\r\n<BrelloquinAdventure version="%s">\r\n' "$version"
    printf '<Game name="old game" id="1" order="1"'
    [ -z "$attributes" ] || cat "$attributes"
    printf '/>\r\n'
    local table
    for table in Loadings:21 Characters:0 Interfaces:1 Buttons:2 Fonts:3 Scenes:4 Points:5 Objects:6 Actions:7 \
        ActionParts:8 Animations:9 Conditions:10 Dialogs:11 DialogParts:12 Sprites:13 Texts:14 Cursors:15 \
        CommentSets:16 Outfits:17 Languages:18 TextLanguages:19 Values:20 Particles:22 ParticleContainers:23 \
        CommentSetEntries:27 AnimationFrames:28 WaySystems:29; do
        printf '<%s newId="0" tableId="%s"/>\r\n' "${table%%:*}" "${table##*:}"
    done
    printf '</BrelloquinAdventure>\r\n'
}

game_document 99 > "$work/old.xml"
"$tool" convert "$work/old.xml" "$work/new.xml" || fail "convert of a version-99 game"
grep -q '<BrelloquinAdventure version="121">' "$work/new.xml" || fail "the output is not version 121"
[ "$(grep -c '<InterfaceClass ' "$work/new.xml")" -eq 5 ] || fail "the upgrade should add five interface classes"
grep -q 'InterfaceClassName="Miscellaneous"' "$work/new.xml" || fail "interface class names"

"$tool" convert "$work/new.xml" "$work/again.xml" || fail "convert of a current game"
cmp -s "$work/new.xml" "$work/again.xml" || fail "a current game should convert to the same bytes"

"$tool" export-sqlite "$work/new.xml" "$work/game.db" || fail "export-sqlite"
[ "$(head -c 15 "$work/game.db")" = "SQLite format 3" ] || fail "the export is not an SQLite file"
# The rows are checked where the sqlite3 shell is installed.
if command -v sqlite3 > /dev/null; then
    [ "$(sqlite3 "$work/game.db" "SELECT currentversion FROM version")" = "121" ] || fail "exported version"
    [ "$(sqlite3 "$work/game.db" "SELECT COUNT(*) FROM object WHERE tableid = 31")" = "5" ] \
        || fail "the export should hold the five interface classes"
fi

# The export replaces its target whole (a text file, an older export) or, when the target may not
# be written, fails and leaves it as it was.
printf 'not a database\n' > "$work/text.db"
"$tool" export-sqlite "$work/new.xml" "$work/text.db" || fail "export-sqlite over a text file"
[ "$(head -c 15 "$work/text.db")" = "SQLite format 3" ] || fail "the text file was not replaced by the export"
"$tool" export-sqlite "$work/new.xml" "$work/game.db" || fail "export-sqlite over an older export"
printf 'old bytes' > "$work/locked.db"
chmod 0444 "$work/locked.db"
if "$tool" export-sqlite "$work/new.xml" "$work/locked.db" 2> "$work/err.txt"; then
    fail "an export onto a read-only file should fail"
fi
grep -q "read-only" "$work/err.txt" || fail "no message for the read-only target"
[ "$(cat "$work/locked.db")" = "old bytes" ] || fail "the read-only target was changed"
[ -z "$(find "$work" -name '.*.part*')" ] || fail "a temporary export file was left behind"

for version in 98 122; do
    game_document "$version" > "$work/bad.xml"
    if "$tool" convert "$work/bad.xml" "$work/bad-out.xml" 2> "$work/err.txt"; then
        fail "version $version should be refused"
    fi
    grep -q "not supported" "$work/err.txt" || fail "version $version: no message"
    [ ! -e "$work/bad-out.xml" ] || fail "version $version: an output was written"
done
if "$tool" convert "$work/old.xml" 2> /dev/null; then fail "a missing output path is bad usage"; fi

# A description of count '"' in "'", from the attribute's name on.
description() {
    printf " GameDescription='"
    head -c "$1" /dev/zero | tr '\0' '"'
    printf "'"
}
description 1600000 > "$work/quotes.txt"
game_document 99 "$work/quotes.txt" > "$work/quotes.xml"
"$tool" convert "$work/quotes.xml" "$work/quotes-out.xml" || fail "convert of a description of quotes"
"$tool" dump "$work/quotes-out.xml" > /dev/null || fail "the game written with a description of quotes is not read"
"$tool" convert "$work/quotes-out.xml" "$work/quotes-again.xml" || fail "convert of the converted description"
cmp -s "$work/quotes-out.xml" "$work/quotes-again.xml" || fail "the description of quotes changed when read back"

# The game's start tag at the reader's limit of 9000000 bytes: written with the game's other
# fields, it is too long. So it is with a description a thousand bytes shorter, which the tag
# passes the limit only after: the message names the description all the same, the value that
# makes the tag long, and not the (empty) field at which it passed the limit.
tag="<Game name=\"old game\" id=\"1\" order=\"1\" GameDescription=''/>"
for length in $((9000000 - ${#tag})) $((9000000 - ${#tag} - 1000)); do
    description "$length" > "$work/full.txt"
    game_document 99 "$work/full.txt" > "$work/full.xml"
    "$tool" dump "$work/full.xml" > /dev/null || fail "a start tag of a $length-byte description is not read"
    printf 'old bytes' > "$work/full-out.xml"
    if "$tool" convert "$work/full.xml" "$work/full-out.xml" 2> "$work/err.txt"; then
        fail "a game whose description of $length bytes cannot be written should fail to convert"
    fi
    grep -q "TDataGroup::WriteXML: Game 'old game' (id 1) cannot be written: its field GameDescription would make a start tag longer than 9000000 bytes" "$work/err.txt" \
        || fail "no message naming the description of $length bytes: $(cat "$work/err.txt")"
    [ "$(cat "$work/full-out.xml")" = "old bytes" ] || fail "the output of a failed convert was changed"
done

# A language nothing owns (its owning link names the wrong table, or is gone) is still the game's
# standard language: convert writes it with the link, and the output converts to the same bytes.
"$tool" new-game "$work/new-game.xml"
owning='<Link parentLink="T" id="0" tableId="18"/>'
for link in '<Link parentLink="T" id="0" tableId="19"/>' ''; do
    sed "s|$owning|$link|" "$work/new-game.xml" > "$work/unowned.xml"
    ! cmp -s "$work/new-game.xml" "$work/unowned.xml" || fail "the owning link of the language was not changed"
    "$tool" convert "$work/unowned.xml" "$work/unowned-once.xml" 2> /dev/null || fail "convert of an unowned language"
    grep -q '<GameStandardLanguage parentLink="F" id="0" tableId="18"/>' "$work/unowned-once.xml" \
        || fail "the standard language was not kept (owning link '$link')"
    grep -q '<Language name=' "$work/unowned-once.xml" || fail "the language was not written (owning link '$link')"
    "$tool" convert "$work/unowned-once.xml" "$work/unowned-twice.xml" 2> "$work/err.txt" \
        || fail "convert of the converted unowned language"
    [ ! -s "$work/err.txt" ] || fail "the converted document reads with messages: $(cat "$work/err.txt")"
    cmp -s "$work/unowned-once.xml" "$work/unowned-twice.xml" \
        || fail "the converted unowned language changed when converted again (owning link '$link')"
done
echo "brq-tool convert: ok"
