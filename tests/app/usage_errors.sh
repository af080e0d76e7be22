#!/usr/bin/env bash
# Every bad command line exits 2 with one line "gigglewick: MESSAGE" and a pointer to --help,
# and prints nothing else.
#   usage_errors.sh APP
set -u
app="$1"
failed=0
check() {
    local expected="$1"
    shift
    local out err code
    err="$("$app" "$@" 2>&1 >/dev/null)"
    code=$?
    out="$("$app" "$@" 2>/dev/null)"
    if [ $code -ne 2 ] || [ -n "$out" ] ||
        [ "$err" != "gigglewick: $expected"$'\n'"try --help for the options" ]; then
        echo "gigglewick $*: exit $code, stdout [$out], stderr:"
        echo "$err"
        failed=1
    fi
}
check "unknown option --frobnicate" --frobnicate
check "--fps takes 1 to 1000, not 0" --fps 0
check "--headless needs --script FILE or --monkey N" --headless
check "--script needs --headless" --script x.txt
check "--script /no/such/x.txt: no such file" --headless --script /no/such/x.txt
check "--content /no/such/folder: no such folder" --content /no/such/folder
check "--platform is sim or system, not mars" --platform mars
check "--language takes a code (EN RU CN JP DE PT FR ES IT KO TR UK PL) or a name (English, Russian, ...), not XX" --language XX
check "--language takes a code (EN RU CN JP DE PT FR ES IT KO TR UK PL) or a name (English, Russian, ...), not XX" --platform system --language XX
exit $failed
