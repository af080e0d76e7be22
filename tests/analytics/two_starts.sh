#!/usr/bin/env bash
# Two starts on one data folder: two INIT_FIREBASE lines in analytics.jsonl, and
# --list-notifications shows the one daily reminder at its hour.
set -eu
app="$1"
script="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$app" --headless --seed 1 --data-dir "$data" --script "$script" >"$data/out.txt" 2>&1 ||
    { tail -n 30 "$data/out.txt"; exit 1; }
count="$(grep -c '"name":"INIT_FIREBASE"' "$data/analytics.jsonl")"
[ "$count" = 2 ] || { echo "expected 2 INIT_FIREBASE lines, found $count"; exit 1; }
listing="$("$app" --list-notifications --data-dir "$data")"
echo "$listing"
scheduled="$(grep -c '^scheduled ' <<<"$listing")"
[ "$scheduled" = 1 ] || { echo "expected one scheduled reminder, found $scheduled"; exit 1; }
grep -q '^scheduled #2 [0-9-]* 19:00:00 on DEFAULT_CANNEL, every 24 h: "Gigglewick"' <<<"$listing" ||
    { echo "the reminder is not at 19:00"; exit 1; }
