# Shared by the Windows build scripts (sourced, not run).

MINGW=x86_64-w64-mingw32
cache=${VORN_WINDOWS_CACHE:-$HOME/.cache/vorn-windows}
jobs=${VORN_WINDOWS_JOBS:-2}

die() {
    echo "error: $*" >&2
    exit 1
}

as_root() {
    if [[ $EUID -ne 0 ]]; then sudo "$@"; else "$@"; fi
}

windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev
    cmake ninja-build make dpkg-dev zip unzip
    wine wine64 nsis xvfb xdotool xauth
    fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
)

install_packages() {
    local missing=() p status
    for p in "${windows_packages[@]}"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        [[ $status == "install ok installed" ]] || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# apt-get source needs a deb-src entry; add one for the archive, suites and components
# the binary entries already use.
ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    local f=/etc/apt/sources.list.d/debian.sources
    [[ -f $f ]] || die "no deb-src entry and no $f to derive one from"
    awk 'BEGIN{RS=""; ORS="\n\n"} /^Types: deb/ && /debian\.org/ {sub(/^Types: deb/, "Types: deb-src"); print}' \
        "$f" | as_root tee /etc/apt/sources.list.d/vorn-deb-src.sources >/dev/null
    as_root apt-get update -qq
}

source_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1
}

key_hash() {
    printf '%s' "$1" | sha256sum | cut -c1-16
}

deps_prefix() {
    echo "$cache/deps-$(key_hash "$1")"
}
