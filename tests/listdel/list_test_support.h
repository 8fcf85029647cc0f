#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/memory_presenter.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {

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
