#!/usr/bin/env bash
# The Debian package as a user gets it: checked by the distribution's tools, installed with
# dpkg, started as an unprivileged user on an X server with a deck list on its command line,
# closed, its per-user settings looked at, and removed again.
#   tests/package/install_and_run.sh <package.deb> <deck list>
set -euo pipefail
package=$1
deck=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "skipping the package test: installing a package needs root"
    exit 0
fi

echo "== Checking the desktop entry, the AppStream data and the package"
desktop-file-validate "$root/resources/com.example.quillox.Zorvel.desktop"
appstreamcli validate --no-net "$root/resources/com.example.quillox.Zorvel.metainfo.xml"
lintian --fail-on error --tag-display-limit 0 "$package" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$package" >/dev/null 2>&1

echo "== Installing $(basename "$package") ($(stat -c %s "$package") bytes)"
dpkg -i "$package" >/dev/null
trap 'dpkg -r zorvel >/dev/null 2>&1 || true' EXIT
test -x /usr/bin/zorvel
test "$(zorvel --version)" = "Zorvel $(dpkg-deb --field "$package" Version)"

echo "== Running it as an unprivileged user"
work=$(mktemp -d)
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
cp "$deck" "$work/deck.txt"
chmod 755 "$work"
chmod 644 "$work/deck.txt"
chown nobody:nogroup "$home" "$runtime"
chmod 700 "$runtime"
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; dpkg -r zorvel >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY="$display" PATH=/usr/bin:/bin \
    zorvel "$work/deck.txt" &
program=$!
sleep 3
# A session's end: the program closes as its Close button closes it, writing its settings.
kill -TERM $program
wait $program
settings=$home/.config/quillox/QUILLOX.INI
if ! grep -q '^XPos=' "$settings" || ! grep -q "^Deck Directory=$work/" "$settings"; then
    echo "the per-user settings were not written as expected:"
    cat "$settings" 2>/dev/null || echo "(no $settings)"
    exit 1
fi
echo "per-user settings written: $settings"

echo "== Removing it"
dpkg -r zorvel >/dev/null
test ! -e /usr/bin/zorvel
test ! -e /usr/lib/zorvel
echo "package test: 1 passed, 0 failed"
