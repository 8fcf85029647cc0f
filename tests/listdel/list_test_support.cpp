/*
 * Runs the list tool on a scripted keyboard and turns the screens it presents into strings, one
 * character or attribute byte per column, that tests compare with rows built by padded.
 */
#include "tests/listdel/list_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "listdel/list_tool.h"
#include "tests/support/cell_text.h"

namespace velmora::test {

std::string row_text(const ScreenBuffer& cells, int row) {
    return text_at(cells, row, 1, screen_cols);
}

std::string row_attrs(const ScreenBuffer& cells, int row) {
    std::string attrs;
    for (int col = 1; col <= screen_cols; ++col) {
        attrs += static_cast<char>(cells.at(row, col).attr);
    }
    return attrs;
}

std::string numbered_lines(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += "Zeile " + std::to_string(i) + "\r\n";
    }
    return bytes;
}

std::string padded(std::string_view text) {
    std::string row(text);
    // Also cuts a text longer than a row.
    row.resize(screen_cols, ' ');
    return row;
}

bool run_tool(MemoryPresenter& presenter, const std::filesystem::path& file) {
    Console console(presenter);
    // Running out of keys is an expected stop and gives false; other exceptions, such as a
    // FileError, go on to the test.
    try {
        edit_list(console, file);
        return true;
    } catch (const KeyScriptExhausted&) {
        return false;
    }
}

}  // namespace velmora::test
