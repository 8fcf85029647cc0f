#pragma once

namespace velmora {

// The side file a rewrite is writing, recorded as soon as it exists, so
// that a signal that ends the program can remove it instead of leaving it
// for the next rewrite to clean. One at a time: rewrites do not nest.
void record_side_file(const char* path) noexcept;
// Kept, renamed away or removed: no longer ours to remove.
void forget_side_file() noexcept;
// Removes the recorded side file, if any. Async-signal-safe.
void remove_recorded_side_file() noexcept;

}  // namespace velmora
