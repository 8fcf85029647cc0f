# Debian packages, sourced by the scripts beside this file. The build: the
# Build-Depends of debian/control, the compiler, and the font velmora-pdf
# draws with.
build_packages=(cmake g++ make pkg-config libncurses-dev libcairo2-dev libfontconfig-dev
    nettle-dev fonts-dejavu-core)
# The CUPS test runs its own cupsd; the man page test runs man --warnings; the
# rewrite tests set and read ACLs and extended attributes with acl and attr;
# the renderer's tests print their sheets with Ghostscript's Epson devices
# and through cupsfilter with the CUPS (ppdc) and Gutenprint drivers.
test_packages=(googletest libgtest-dev libgmock-dev libvterm-dev faketime poppler-utils locales
    util-linux cups cups-client man-db groff-base acl attr ghostscript cups-filters cups-ppdc
    printer-driver-gutenprint)
# The package build (git to clone the commit, debhelper, dpkg-dev), lintian,
# hardening-check (devscripts), autopkgtest, and what debian/tests needs.
ci_packages=(git debhelper dpkg-dev lintian devscripts autopkgtest tmux poppler-utils man-db
    groff-base locales)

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

# clang with the runtime (libFuzzer, sanitizers) of its own version: that
# package is libclang-rt-N-dev from clang 14 on, part of
# libclang-common-N-dev before.
install_clang() {
    install_packages clang
    local major
    major="$(clang -dumpversion)"
    major="${major%%.*}"
    if apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then
        install_packages "libclang-rt-$major-dev"
    else
        install_packages "libclang-common-$major-dev"
    fi
}
