#!/usr/bin/env bash
# Renders sounds through brq-tool sound and checks volume, pan and length from the written WAV,
# for a plain WAV, Ogg Vorbis and MP3 made by sox and ffmpeg, and for container entries.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export BRELLOQUIN_DATA_KEY=TESTKEY1

fail() { echo "FAIL: $*" >&2; exit 1; }
for needed in sox ffmpeg; do
    command -v "$needed" > /dev/null || { echo "skipped: $needed is needed (scripts/setup installs it)"; exit 0; }
done

# The largest absolute sample (of 1) of one side of a WAV: 1 left, 2 right.
peak() { sox "$1" -n remix "$2" stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'; }
near() { awk -v a="$1" -v b="$2" -v tol="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= tol) }'; }

sox -n -r 44100 -c 1 -b 16 "$work/sine.wav" synth 0.5 sine 440 vol 0.5
sox "$work/sine.wav" "$work/sine.ogg"
ffmpeg -nostdin -loglevel error -i "$work/sine.wav" -c:a libmp3lame -id3v2_version 0 -write_id3v1 0 "$work/sine.mp3"

for input in sine.wav sine.ogg sine.mp3; do
    "$tool" sound --volume 50 --pan -50 "$work/$input" "$work/out.wav"
    near "$(peak "$work/out.wav" 1)" 0.25 0.03 || fail "$input: left peak $(peak "$work/out.wav" 1), not 0.25"
    near "$(peak "$work/out.wav" 2)" 0.125 0.03 || fail "$input: right peak $(peak "$work/out.wav" 2), not 0.125"
    [ "$(soxi -c "$work/out.wav")" = 2 ] || fail "$input: the output is stereo"
    [ "$(soxi -b "$work/out.wav")" = 16 ] || fail "$input: the output has 16-bit samples"
done

# Without --seconds the sound is rendered to its end (in whole blocks); with it, exactly that long.
frames="$(soxi -s "$work/out.wav")"
[ "$frames" -ge 22050 ] && [ "$frames" -le 24200 ] || fail "rendered $frames frames for half a second"
"$tool" sound --seconds 2 --pan 100 "$work/sine.wav" "$work/out.wav"
[ "$(soxi -s "$work/out.wav")" = 88200 ] || fail "--seconds 2 should give 88200 frames"
near "$(peak "$work/out.wav" 1)" 0 0.0001 || fail "pan 100 leaves the left side silent"

# Container entries, compressed and scrambled.
"$tool" pack "$work/game.dat" --flags 3 "$work/sine.ogg" "$work/sine.mp3" > "$work/pack.out"
entry="$(awk -F '\t' 'NR == 1 { print $2 }' "$work/pack.out")"
case "$entry" in *sine.ogg#v#-01#00000#) ;; *) fail "unexpected entry path $entry" ;; esac
rm "$work/sine.ogg"
"$tool" sound --container "$work/game.brq" "$entry" "$work/out.wav"
near "$(peak "$work/out.wav" 1)" 0.5 0.05 || fail "entry: peak $(peak "$work/out.wav" 1), not 0.5"

# Refusals: bad numbers are usage errors, undecodable input fails.
status=0; "$tool" sound --volume 101 "$work/sine.wav" "$work/out.wav" 2> /dev/null || status=$?
[ "$status" -eq 2 ] || fail "--volume 101 is a usage error (got $status)"
head -c 3000 /dev/zero > "$work/zero.wav"
status=0; "$tool" sound "$work/zero.wav" "$work/out.wav" 2> "$work/err.out" || status=$?
[ "$status" -eq 1 ] || fail "an undecodable file fails (got $status)"
grep -q "Failed to open soundfile" "$work/err.out" || fail "the failure names the sound file"
echo "brq-tool sound passed"
