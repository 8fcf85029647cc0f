# Debian packages, sourced by the scripts beside this file.
build_packages=(cmake g++ make pkg-config libncurses-dev libcairo2-dev libfontconfig-dev
    fonts-dejavu-core)
test_packages=(googletest libgtest-dev libgmock-dev libvterm-dev faketime poppler-utils locales
    clang libclang-rt-14-dev util-linux)

# Installs what is missing; apt-get only runs when something is.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    if ((${#missing[@]})); then
        local sudo=()
        ((EUID == 0)) || sudo=(sudo)
        "${sudo[@]}" apt-get update
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
            "${missing[@]}"
    fi
}
