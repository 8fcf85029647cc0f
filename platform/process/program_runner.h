#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// Where a program of ours is found: beside the running executable first,
// then in the absolute folders of PATH. Never the current folder, so a
// file planted there cannot run in its place.
std::optional<std::filesystem::path> find_program(const std::string& name);

// Runs the program directly (no shell) with these arguments and waits for
// it. Returns its exit status, or 128 + signal number if a signal ended it.
// std::system_error if it cannot be started. Every signal that would end
// the caller meanwhile goes on to the program; once it has ended, the
// caller gets the signal too, so the program can hand the terminal back
// before the caller's handler runs. SIGTSTP goes on as well, and where the
// program stops, the caller stops after it (see SignalsPassedOn).
int run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace velmora
