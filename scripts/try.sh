#!/usr/bin/env bash
# Builds velmora and starts it in demo/, printing into demo/receipts.prn.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
install_packages "${build_packages[@]}"
cmake --preset default -S "$root" -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target velmora velmora-b zeilex
mkdir -p "$root/demo"
cd "$root/demo"
exec env VELMORA_PRINTER=receipts.prn "$root/build/bin/velmora" "$@"
