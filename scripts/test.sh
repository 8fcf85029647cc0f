#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything, runs every
# test, again under the address and undefined-behaviour sanitizers, makes the
# packager's builds and the Debian package and tries it, then runs each fuzz
# target for a short fixed number of runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
install_packages "${build_packages[@]}" "${test_packages[@]}"
cmake --preset default -S "$root" -DBUILD_TESTING=ON
cmake --build "$root/build" -j"$(nproc)"
(cd "$root" && ctest --preset default)
cmake --preset asan -S "$root"
cmake --build "$root/build-asan" -j"$(nproc)"
(cd "$root" && ctest --preset asan)
bash "$root/scripts/distribution.sh"
bash "$root/scripts/fuzz.sh"
