#!/usr/bin/env bash
# Builds as a packager would, as CI does. The plain Release build, whose
# programs must have the usual hardening; a warning fails it. Then the Debian
# package from the last commit, twice, each in a clean clone of its own with
# SOURCE_DATE_EPOCH from that commit, the second with a packager's DEBEMAIL
# and DEBFULLNAME set: the two must be byte for byte the same (the package
# is what debian/control says), neither may leave a file that .gitignore
# does not cover, and lintian must find no error and no warning. Then the tests in
# debian/tests against the installed package: through autopkgtest where the
# package may be installed on this machine for real (VELMORA_INSTALL_PACKAGE=1,
# as .ci/run sets on its throwaway machine), else with dpkg -i into a scratch
# root whose package list is this machine's (so its Depends are checked).
# Either way it is removed again after.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
install_packages "${build_packages[@]}" "${ci_packages[@]}"
cd "$root"
arch="$(dpkg --print-architecture)"

# Debian 12's dpkg-buildflags have no control-flow protection, so neither
# route asks for it.
hardened() {
    hardening-check --quiet --nocfprotection "$@"
    echo "PIE, stack protector, _FORTIFY_SOURCE, relro and bind-now in $*"
}

echo "== Release build in build-release/"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELMORA_WERROR=ON \
    >/dev/null
cmake --build build-release -j"$(nproc)"
hardened build-release/bin/*

echo "== Debian package in build-package/, built twice"
[[ -z "$(git status --porcelain)" ]] || echo "(from the last commit: changes not committed are left out)"
export SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
rm -rf build-package
for build in first second; do
    git clone -q "$root" "build-package/$build/velmora"
    log="build-package/$build/build.log"
    packager=()
    [[ "$build" == first ]] || packager=(DEBEMAIL=packager@example.net DEBFULLNAME='A Packager')
    if ! (cd "build-package/$build/velmora" &&
        env "${packager[@]}" dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$log" 2>&1; then
        tail -40 "$log"
        exit 1
    fi
    left="$(git -C "build-package/$build/velmora" status --porcelain)"
    if [[ -n "$left" ]]; then
        printf 'The package build leaves files that .gitignore does not cover:\n%s\n' "$left"
        exit 1
    fi
    if grep -E '^[^ ]+:[0-9]+:[0-9]+: warning:' "$log"; then
        echo "The package build warns ($log)."
        exit 1
    fi
    rm -rf "build-package/$build/velmora"
done
for package in velmora velmora-dbgsym; do
    name="${package}_$(dpkg-parsechangelog -S Version)_$arch.deb"
    if ! cmp "build-package/first/$name" "build-package/second/$name"; then
        install_packages diffoscope-minimal
        diffoscope "build-package/first/$name" "build-package/second/$name" || true
        exit 1
    fi
    mv "build-package/first/$name" build-package/
done
rm -rf build-package/first build-package/second
deb="$(echo build-package/velmora_*_"$arch".deb)"
echo "Both builds gave the same $deb."
dpkg-deb --info "$deb"
lintian --fail-on error,warning --pedantic --display-info "$deb"
unpacked="$(mktemp -d)"
dpkg-deb -x "$deb" "$unpacked"
hardened "$unpacked"/usr/bin/*
rm -rf "$unpacked"

# The tests run from a clean clone too: the fixtures are the commit's.
git clone -q "$root" build-package/source
removed() {
    if [[ -e "$1/usr/bin/velmora" ]]; then
        echo "dpkg -r left velmora behind"
        exit 1
    fi
}
if [[ "${VELMORA_INSTALL_PACKAGE:-}" == 1 ]]; then
    echo "== autopkgtest against the package, installed on this machine"
    autopkgtest "$deb" build-package/source -- null
    dpkg -r velmora
    removed ""
else
    echo "== debian/tests against the package, installed into a scratch root"
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates" "$scratch/tmp"
    cp /var/lib/dpkg/status "$scratch/var/lib/dpkg/status"
    # Their file lists stay behind: empty ones keep dpkg from warning about each.
    dpkg-query -W -f='${binary:Package}\n' | while read -r package; do
        : >"$scratch/var/lib/dpkg/info/$package.list"
    done
    dpkg --root="$scratch" -i "$deb"
    for test in $(sed -n 's/^Tests: *//p' debian/tests/control); do
        echo "-- $test"
        mkdir "$scratch/tmp/$test"
        (cd build-package/source && AUTOPKGTEST_TMP="$scratch/tmp/$test" \
            PATH="$scratch/usr/bin:$PATH" MANPATH="$scratch/usr/share/man" "debian/tests/$test")
    done
    dpkg --root="$scratch" -r velmora
    removed "$scratch"
fi
echo "Release build, package, reproducibility, lintian and package tests passed."
