#!/usr/bin/env bash
# Builds as a packager would, as CI does: a Release build and one with
# Debian's hardening flags (dpkg-buildflags), each in its own folder, the
# programs only; a warning fails either. Then the Debian package from the
# hardened build: installed with dpkg -i into a scratch root whose package
# list is this machine's (so its Depends are checked), tried there and
# removed again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
install_packages "${build_packages[@]}" "${ci_packages[@]}"
cd "$root"
programs=(-DBUILD_TESTING=OFF -DVELMORA_WERROR=ON)

echo "== Release build in build-release/"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release "${programs[@]}" >/dev/null
cmake --build build-release -j"$(nproc)"

echo "== Build with Debian's flags in build-debian/"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B build-debian -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    "${programs[@]}" >/dev/null
cmake --build build-debian -j"$(nproc)"

echo "== Debian package in build-package/"
rm -rf build-package
(cd build-debian && cpack -G DEB -B "$root/build-package")
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-debian/CMakeCache.txt)"
deb="build-package/velmora_${version}_$(dpkg --print-architecture).deb"
dpkg-deb --info "$deb"

echo "== Installing it"
scratch="$(mktemp -d)"
sock="velmora-package-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates" "$scratch/root/work"
cp /var/lib/dpkg/status "$scratch/var/lib/dpkg/status"
# Their file lists stay behind: empty ones keep dpkg from warning about each.
dpkg-query -W -f='${binary:Package}\n' | while read -r package; do
    : >"$scratch/var/lib/dpkg/info/$package.list"
done
dpkg --root="$scratch" -i "$deb"
bin="$scratch/usr/bin"
"$bin/velmora" --version
"$bin/zeilex" --help >/dev/null
"$bin/velmora-pdf" tests/escp/fixtures/receipt_a.prn "$scratch/root/work/receipt.pdf"
[[ "$(head -c 5 "$scratch/root/work/receipt.pdf")" == "%PDF-" ]] || { echo "velmora-pdf wrote no PDF"; exit 1; }
man --warnings -l "$scratch/usr/share/man/man1/velmora.1" >/dev/null
ls "$scratch/usr/share/doc/velmora/LICENSE" "$scratch/usr/share/doc/velmora/docs/printing.md"

# F4 in the installed velmora starts the zeilex beside it: PATH has none.
printf '01.03.2026    Anna Alt                                    12.00 DM\r\n' \
    >"$scratch/root/work/quittung.adr"
screen_shows() {
    for _ in $(seq 100); do
        tmux -L "$sock" capture-pane -p | grep -qF "$1" && return 0
        sleep 0.1
    done
    echo "The screen never showed \"$1\":"
    tmux -L "$sock" capture-pane -p
    return 1
}
tmux -L "$sock" new-session -d -x 80 -y 25 -c "$scratch/root/work" \
    env PATH=/nonexistent LANG=C.UTF-8 "$bin/velmora" --printer receipts.prn
screen_shows "VELMORA"
tmux -L "$sock" send-keys F4
screen_shows "MARKIEREN SIE HIER"
tmux -L "$sock" send-keys F10
screen_shows "Erhalten von:"
tmux -L "$sock" send-keys Escape
tmux -L "$sock" kill-server 2>/dev/null || true

echo "== Removing it"
dpkg --root="$scratch" -r velmora
if [[ -e "$bin/velmora" ]]; then echo "dpkg -r left velmora behind"; exit 1; fi
echo "Release, Debian-flags and package checks passed."
