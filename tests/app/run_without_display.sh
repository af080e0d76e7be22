#!/usr/bin/env bash
# The app without a display, as `scripts/run` starts it on a machine without one: it plays the
# headless tour, passes on every run, names the folder with its screenshots and mix, and writes
# nothing into the home or XDG folders. Content validation writes nothing there either.
#   run_without_display.sh APP
set -u
app="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir "$root/home" "$root/tmp"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u ALSOFT_CONF HOME="$root/home" \
        XDG_DATA_HOME="$root/home/.local/share" XDG_CONFIG_HOME="$root/home/.config" \
        XDG_CACHE_HOME="$root/home/.cache" TMPDIR="$root/tmp" "$app" "$@" 2>&1
}
failed=0
for attempt in 1 2; do
    output="$(run)"
    code=$?
    dir="$(sed -n 's/.*Tour finished: its screenshots are in \(.*\), the recorded mix is .*/\1/p' <<<"$output")"
    if [ $code -ne 0 ] || [ -z "$dir" ]; then
        echo "$output" | tail -n 30
        echo "run $attempt: exit $code, no folder named"
        failed=1
        continue
    fi
    shots=$(find "$dir" -name '*.png' -size +10k | wc -l)
    if [ "$shots" -lt 10 ] || [ ! -s "$dir/tour.wav" ]; then
        ls -l "$dir"
        echo "run $attempt: expected at least 10 screenshots and tour.wav in $dir"
        failed=1
    fi
done
output="$(run --validate-content)" || { echo "$output" | tail -n 30; failed=1; }
left="$(cd "$root/home" && find . -mindepth 1)"
if [ -n "$left" ]; then
    echo "written into the home folder:"
    echo "$left"
    failed=1
fi
# Only the two tours' folders stay in the temp folder: the scratch data folders are gone.
others="$(cd "$root/tmp" && find . -mindepth 1 -maxdepth 1 ! -name 'gigglewick-tour-??????')"
tours=$(cd "$root/tmp" && find . -mindepth 1 -maxdepth 1 -name 'gigglewick-tour-??????' | wc -l)
if [ -n "$others" ] || [ "$tours" -ne 2 ]; then
    echo "left in the temp folder: $(ls "$root/tmp")"
    failed=1
fi
exit $failed
