#!/usr/bin/env bash
# A seeded monkey on a fresh data folder: monkey.sh APP EVENTS SEED. Fails on a crash, a
# sanitizer report or a non-zero exit; prints the monkey's summary line.
set -u
app="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
output="$("$app" --headless --monkey "$2" --seed "$3" --data-dir "$data" 2>&1)"
code=$?
grep -E "^monkey:" <<<"$output"
if [ $code -ne 0 ] || grep -qE "ERROR: AddressSanitizer|runtime error:" <<<"$output"; then
    echo "$output" | tail -n 40
    echo "exit code $code"
    exit 1
fi
