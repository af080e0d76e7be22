#!/usr/bin/env bash
# The window under a virtual X server: it carries the app's icon and a minimum size of
# 270 x 480, and when the X server destroys it (`xdotool windowclose`) or drops the client
# (`xdotool windowkill`) the app quits as on a close: it saves and exits 0.
#   window_close.sh APP      (skipped, exit 77, without xvfb-run, xdotool or xprop)
set -u
app="$1"
for tool in xvfb-run xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
cat >"$root/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
app="$1" data="$2" action="$3"
"$app" --data-dir "$data" --device "$data.json" >"$data.log" 2>&1 &
pid=$!
window=""
# Generous waits that end as soon as the app is there: a sanitizer build on a busy machine
# takes many seconds to start.
for _ in $(seq 600); do
    window="$(xdotool search --name '^Gigglewick$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
# The data service writes the profile once it starts; the close must write it again.
for _ in $(seq 600); do
    [ -s "$data/GameData.json" ] && break
    sleep 0.1
done
[ -s "$data/GameData.json" ] || { echo "the app never saved"; kill "$pid"; exit 1; }
sleep 0.5
before="$(stat -c %.9Y "$data/GameData.json")"
# SDL may replace the first window by one with an OpenGL visual: ask again once it has started.
window="$(xdotool search --name '^Gigglewick$' 2>/dev/null | tail -n 1)"
hints="$(xprop -id "$window" WM_NORMAL_HINTS _NET_WM_ICON 2>&1)"
grep -q "minimum size: 270 by 480" <<<"$hints" || { echo "no minimum size: $hints" | head -n 5; kill "$pid"; exit 1; }
grep -q "_NET_WM_ICON(CARDINAL)" <<<"$hints" || { echo "no icon"; kill "$pid"; exit 1; }
xdotool "$action" "$window"
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running after $action"
    kill "$pid"
    exit 1
fi
wait "$pid"
code=$?
[ $code -eq 0 ] || { cat "$data.log"; echo "exit $code after $action"; exit 1; }
grep -q "Window closed after" "$data.log" || { cat "$data.log"; exit 1; }
after="$(stat -c %.9Y "$data/GameData.json")"
[ "$after" != "$before" ] || { echo "not saved at the close"; exit 1; }
INSIDE
chmod +x "$root/inside.sh"
failed=0
for action in windowclose windowkill; do
    mkdir "$root/$action"
    # Offline, so that no connection check runs alongside: only the window is under test.
    echo '{"model": "test phone", "clockStart": "now", "network": "offline"}' >"$root/$action.json"
    # The window opens the sound card (PulseAudio's client keeps files in the config folder)
    # and OpenGL (Mesa's shader cache): both go into a home folder of the test's own.
    HOME="$root" XDG_CACHE_HOME="$root/.cache" XDG_CONFIG_HOME="$root/.config" \
        XDG_DATA_HOME="$root/.local/share" MESA_SHADER_CACHE_DISABLE=true \
        xvfb-run -a -s '-screen 0 540x960x24' "$root/inside.sh" "$app" "$root/$action" "$action" ||
        { echo "with $action"; failed=1; }
done
exit $failed
