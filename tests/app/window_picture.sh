#!/usr/bin/env bash
# What the X server shows of the window is the app's own picture (its F12 screenshot), at the
# start and after a resize: frames that draw and present only what changed leave nothing stale.
#   window_picture.sh APP      (skipped, exit 77, without xvfb-run, xdotool or ImageMagick)
set -u
app="$1"
for tool in xvfb-run xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
cat >"$root/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
app="$1" root="$2"
"$app" --data-dir "$root/data" --device "$root/device.json" --screenshot-dir "$root/shots" \
    >"$root/log.txt" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
window=""
for _ in $(seq 100); do
    window="$(xdotool search --name '^Gigglewick$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
# The pixels of the window against the app's screenshot of the next frame: only the live icons
# may move in between (a few per cent of the screen); a stale band would be far more.
check() {
    local what="$1" n="$2" width="$3" height="$4"
    xdotool key --window "$window" F12
    for _ in $(seq 50); do
        [ -s "$root/shots/gigglewick-$n.png" ] && break
        sleep 0.1
    done
    [ -s "$root/shots/gigglewick-$n.png" ] || { echo "$what: no screenshot"; return 1; }
    import -window "$window" "$root/window-$n.png"
    local size
    size="$(identify -format '%wx%h' "$root/window-$n.png")"
    [ "$size" = "${width}x${height}" ] || { echo "$what: the window is $size"; return 1; }
    local differ
    differ="$(compare -metric AE -fuzz 8% "$root/shots/gigglewick-$n.png" "$root/window-$n.png" \
        null: 2>&1)"
    if [ "${differ%%.*}" -gt $((width * height / 20)) ] 2>/dev/null; then
        echo "$what: $differ of $((width * height)) pixels differ from the app's picture"
        return 1
    fi
    echo "$what: $differ pixels differ"
}
sleep 4
check "at the start" 1 540 960 || exit 1
xdotool windowsize "$window" 400 700
sleep 2
check "after a resize" 2 400 700 || exit 1
INSIDE
chmod +x "$root/inside.sh"
mkdir -p "$root/shots"
echo '{"model": "test phone", "clockStart": "now", "network": "offline"}' >"$root/device.json"
HOME="$root" XDG_CACHE_HOME="$root/.cache" XDG_CONFIG_HOME="$root/.config" \
    XDG_DATA_HOME="$root/.local/share" MESA_SHADER_CACHE_DISABLE=true \
    xvfb-run -a -s '-screen 0 540x960x24' "$root/inside.sh" "$app" "$root"
