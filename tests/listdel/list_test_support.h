#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "tests/support/console/memory_presenter.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {

// The keys the list tool knows, as the keyboard gives them.
namespace list_keys {
inline constexpr Key down = Key::scan(keys::down);
inline constexpr Key up = Key::scan(keys::up);
inline constexpr Key page_down = Key::scan(keys::page_down);
inline constexpr Key page_up = Key::scan(keys::page_up);
inline constexpr Key home = Key::scan(keys::home);
inline constexpr Key end = Key::scan(keys::end);
inline constexpr Key enter = Key::character(keys::enter);
inline constexpr Key f4 = Key::scan(keys::f4);
inline constexpr Key f10 = Key::scan(keys::f10);
}  // namespace list_keys

// The 80 characters, or the 80 attributes, of one screen row.
std::string row_text(const ScreenBuffer& cells, int row);
std::string row_attrs(const ScreenBuffer& cells, int row);

// Lines "Zeile 1" to "Zeile n", each with CR LF.
std::string numbered_lines(int count);

// Text padded with blanks to the 80 columns of a row.
std::string padded(std::string_view text);

// The list tool on the file with the presenter's keys. True when it ended
// (F10); false when it was still waiting for a key after the last one.
bool run_tool(MemoryPresenter& presenter, const std::filesystem::path& file);

}  // namespace velmora::test
