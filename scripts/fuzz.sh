#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs them.
#   scripts/fuzz.sh                  each target a short fixed number of runs, as CI does
#   scripts/fuzz.sh SECONDS [NAME..] each target (or the named ones) for SECONDS
# Inputs found along the way are kept in build-fuzz/fuzz/work/NAME; a crash
# leaves its input in build-fuzz/fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
install_packages "${build_packages[@]}" libvterm-dev
install_clang
cmake --preset fuzz -S "$root" >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

if (($# == 0)); then
    exec ctest --preset fuzz
fi

seconds="$1"
shift
names=("$@")
if ((${#names[@]} == 0)); then
    names=(read_number settings edit_form printer_channel list_file command_tail escp_command
        presenter_output)
fi
build="$root/build-fuzz"
for name in "${names[@]}"; do
    echo "== $name: ${seconds}s"
    mkdir -p "$build/fuzz/work/$name" "$build/fuzz/artifacts"
    "$build/test-bin/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/artifacts/$name-" \
        "$build/fuzz/work/$name" "$root/fuzz/corpus/$name"
done
