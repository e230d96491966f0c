#!/usr/bin/env bash
# Installs, on Debian 12, the packages the project needs that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-tools-dev-tools
    qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins qt6-svg-dev
    libzint-dev
    p7zip-full
    fonts-liberation fonts-wine fontconfig
    fonts-crosextra-carlito fonts-crosextra-caladea fonts-tlwg-kinnari-ttf fonts-wqy-microhei
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    dpkg-dev appstream desktop-file-utils poppler-utils
    zbar-tools qpdf
    clang libclang-rt-dev ccache
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [[ $EUID -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
