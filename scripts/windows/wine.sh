# Wine prefixes for the Windows tests (sourced, not run). Needs common.sh.

export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts: the program needs neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The Windows path of a Linux path (Wine maps / to Z:).
winpath() {
    local p
    p=$(readlink -m "$1")
    printf 'Z:%s' "${p//\//\\}"
}

# Creates a fresh prefix at $1 (removing what was there) with the fonts the program and the
# templates name: the metric-compatible faces the Linux build uses, under their Windows names.
new_wine_prefix() {
    export WINEPREFIX=$1
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    DISPLAY= wineboot -i >/dev/null 2>&1 || die "wineboot failed for $WINEPREFIX"
    wineserver -w
    # Wine links Documents, Desktop and the like to the Linux home; what a test saves there
    # stays in the prefix.
    local link
    for link in "$(wine_user_dir)"/*; do
        if [[ -L $link ]]; then
            rm "$link"
            mkdir "$link"
        fi
    done
    local fonts=$WINEPREFIX/drive_c/windows/Fonts f
    mkdir -p "$fonts"
    for f in /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/crosextra/*.ttf \
        /usr/share/fonts/truetype/dejavu/*.ttf; do
        [[ -f $f ]] && cp "$f" "$fonts/"
    done
    local reg=$WINEPREFIX/fonts.reg
    cat >"$reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Helvetica"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Calibri"="Carlito"
"Cambria"="Caladea"
"MS Sans Serif"="Tahoma"
"Segoe UI"="Liberation Sans"
EOF
    DISPLAY= wine regedit /S "$(winpath "$reg")" >/dev/null 2>&1
    wineserver -w
}

# The Windows user's profile folder in the prefix, as a Linux path.
wine_user_dir() {
    echo "$WINEPREFIX/drive_c/users/$(whoami)"
}
