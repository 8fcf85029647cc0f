#!/usr/bin/env bash
# Builds the five programs and starts velmora in demo/, printing into
# demo/receipts.prn.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
install_packages "${build_packages[@]}"
cd "$root"
cmake --preset try >/dev/null
cmake --build --preset try -j"$(nproc)"
echo "The programs are in build-try/bin/: velmora, velmora-b, zeilex, velmora-pdf, velmora-journal."
echo "Starting velmora in demo/, printing into demo/receipts.prn."
mkdir -p "$root/demo"
cd "$root/demo"
exec env VELMORA_PRINTER=receipts.prn "$root/build-try/bin/velmora" "$@"
