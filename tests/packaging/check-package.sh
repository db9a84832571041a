#!/usr/bin/env bash
# check-package.sh BUILD_DIR: builds the .deb with the build folder's CPack settings
# into a temporary folder, validates the desktop entry and the AppStream metadata it
# ships, checks its dependencies, and starts the unpacked program headless.
set -euo pipefail

build="$1"
work="$(mktemp -d)"
app_pid=""
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== Building the package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb="${debs[0]}"
echo "$(basename "$deb")"

echo "== Control fields"
dpkg-deb -f "$deb" Package Version Maintainer Depends
[ "$(dpkg-deb -f "$deb" Package)" = pinrolla ] || fail "package name"
depends="$(dpkg-deb -f "$deb" Depends)"
# The package names alone, one a line: separators and version constraints dropped.
depends_names="$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')"
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxml2 qt6-qpa-plugins \
    fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
    grep -Fxq "$needed" <<<"$depends_names" || fail "Depends lacks $needed"
done

echo "== Contents"
root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/pinrolla \
    usr/share/applications/pinrolla.desktop \
    usr/share/icons/hicolor/32x32/apps/pinrolla.png \
    usr/share/icons/hicolor/scalable/apps/pinrolla.svg \
    usr/share/metainfo/example.pinrolla.pinrolla.metainfo.xml; do
    [ -f "$root/$file" ] || fail "package lacks /$file"
    echo "/$file"
done
[ -x "$root/usr/bin/pinrolla" ] || fail "/usr/bin/pinrolla is not executable"

echo "== Desktop entry"
desktop-file-validate "$root/usr/share/applications/pinrolla.desktop" ||
    fail "desktop entry is not valid"

echo "== AppStream metadata"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.pinrolla.pinrolla.metainfo.xml" ||
    fail "metainfo is not valid"
# The tree as a whole: the launchable names the shipped desktop entry, the icon exists.
appstreamcli validate-tree --no-net "$root/usr" || fail "installed tree is not valid"

echo "== Starting the packaged program"
mkdir -p "$work/config" "$work/run"
(
    cd "$work/run"
    export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config"
    exec "$root/usr/bin/pinrolla"
) >"$work/app.log" 2>&1 &
app_pid=$!
sleep 2
if ! kill -0 "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    cat "$work/app.log"
    fail "the program ended on its own (status $status)"
fi
kill "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
# 128 + SIGTERM: it ran until it was ended.
[ "$status" -eq 143 ] || { cat "$work/app.log"; fail "unexpected exit status $status"; }
echo "ran for 2 s and ended on SIGTERM"
echo "PASS"
