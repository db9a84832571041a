# Shared by the Windows scripts: the cross-built Qt's version, configure options and
# cache folder, the Windows build folders, and Wine.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WIN_QT_VERSION=6.4.2
WIN_TOOLCHAIN="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake"

# Only what the program and its tests use. Debian's source has no Wintab header and
# there is no ICU for Windows here; the host tools (moc, rcc, uic) are Debian's own.
WIN_QT_OPTIONS=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo
    -DFEATURE_pkg_config=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    # Without these two Windows' dynamic OpenGL stays on, and the platform plugin then
    # fails to build.
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_icu=OFF
)

# The cache is keyed by the version and the options, so a changed option builds a
# new Qt beside the old one instead of reusing a wrong one.
win_qt_key() {
    printf '%s\n' "$WIN_QT_VERSION" "${WIN_QT_OPTIONS[@]}" | sha256sum | cut -c1-12
}
WIN_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/pinrolla"
WIN_QT_PREFIX="$WIN_CACHE/qt-$WIN_QT_VERSION-mingw-x86_64-$(win_qt_key)"
# Written only after a complete install.
WIN_QT_STAMP="$WIN_QT_PREFIX/.pinrolla-complete"

# libxml2, whose HTML parser reads the evenings' pages for the season, built from
# Debian's source as a static library with only what the program uses; cached like Qt,
# keyed by its version and options.
WIN_LIBXML2_VERSION=2.9.14
WIN_LIBXML2_OPTIONS=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DLIBXML2_WITH_ICONV=OFF
    -DLIBXML2_WITH_ICU=OFF
    -DLIBXML2_WITH_LZMA=OFF
    -DLIBXML2_WITH_ZLIB=OFF
    -DLIBXML2_WITH_PYTHON=OFF
    -DLIBXML2_WITH_HTTP=OFF
    -DLIBXML2_WITH_FTP=OFF
    -DLIBXML2_WITH_MODULES=OFF
    -DLIBXML2_WITH_PROGRAMS=OFF
    -DLIBXML2_WITH_TESTS=OFF
)
WIN_LIBXML2_PREFIX="$WIN_CACHE/libxml2-$WIN_LIBXML2_VERSION-mingw-x86_64-$(printf '%s\n' \
    "$WIN_LIBXML2_VERSION" "${WIN_LIBXML2_OPTIONS[@]}" | sha256sum | cut -c1-12)"
WIN_LIBXML2_STAMP="$WIN_LIBXML2_PREFIX/.pinrolla-complete"

win_libxml2_present() {
    [ -f "$WIN_LIBXML2_STAMP" ]
}

# The cross compiler, its runtime DLLs and the host tools the Qt build uses.
WIN_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix cmake ninja-build perl dpkg-dev qt6-base-dev
    qt6-base-dev-tools qt6-translations-l10n)

win_qt_present() {
    [ -f "$WIN_QT_STAMP" ]
}

# Qt's own Japanese texts, where a Qt installation keeps them: Debian's .qm files serve
# the Windows Qt as well.
win_qt_add_translation() {
    mkdir -p "$WIN_QT_PREFIX/translations"
    cp /usr/share/qt6/translations/qtbase_ja.qm "$WIN_QT_PREFIX/translations/"
}

# Everything the Windows build and its tests use besides the Qt build's own packages.
WIN_PACKAGES=("${WIN_BUILD_PACKAGES[@]}" wine wine64 nsis zip unzip qt6-translations-l10n
    locales fonts-ipafont-gothic fonts-ipafont-mincho)

WIN_BUILD="$ROOT/build/win"
WIN_VERSION="$(sed -n 's/^project(pinrolla VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
WIN_NAME="pinrolla-$WIN_VERSION-windows-x64"
WIN_DIST="$ROOT/build/win-dist"

# Wine reports code page 932, the Japanese system the program serves, only in a
# Japanese locale.
ensure_japanese_locale() {
    if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
    fi
}

# configure_windows_build: the cross build of Pinrolla against the cached Qt, with the
# tests, warnings as errors. Debian's rcc, the host tool, would compress resources with
# zstd, which the Windows Qt (built without it) cannot read.
configure_windows_build() {
    cmake -S "$ROOT" -B "$WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINROLLA_WERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" -DCMAKE_PREFIX_PATH="$WIN_QT_PREFIX;$WIN_LIBXML2_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$WIN_QT_PREFIX;$WIN_LIBXML2_PREFIX" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_AUTORCC_OPTIONS=--no-zstd >/dev/null
}
