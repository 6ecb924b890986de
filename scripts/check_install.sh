#!/bin/sh
# Installs the program of a build tree into a temporary prefix, makes the
# prefix read-only and starts the program from it, from a folder of its own,
# with temporary user folders. Passes when the preferences were written into
# the user's settings folder and nothing was written into the prefix or the
# folder the program was started from.
# Usage: scripts/check_install.sh <build tree>
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    chmod -R u+w "$work"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "check_install: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for shipped in bin/velmor share/velmor/sounds/ok.wav share/velmor/help/index.html; do
    [ -f "$prefix/$shipped" ] || fail "the install lacks $shipped"
done
chmod -R a-w "$prefix"
# Root may write into a read-only folder, so the prefix is also compared
# before and after.
before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)

mkdir "$work/started-here" "$work/config" "$work/cache"
cd "$work/started-here"
XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/velmor" >"$work/output.txt" 2>&1 &
pid=$!
tries=0
until [ -s "$work/config/velmor/velmorparams.ini" ] && [ -s "$work/config/velmor/velmor.ini" ]; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "no preferences in $work/config/velmor after 30 s: $(cat "$work/output.txt")"
    kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/output.txt")"
    sleep 0.1
done
sleep 0.5
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

[ -d "$work/cache/velmor/temp" ] || fail "no scratch folder in $work/cache/velmor"
after=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program changed its install prefix"
[ -z "$(ls -A "$work/started-here")" ] || fail "the program wrote into the folder it was started from: $(ls -A "$work/started-here")"
echo "check_install: installed program ran from a read-only prefix; preferences in the user's folder"
