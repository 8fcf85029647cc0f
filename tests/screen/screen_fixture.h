#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/memory_presenter.h"
#include "screen/toolkit.h"

namespace velmora::test {

// Keys written as text: plain bytes are character keys, names in braces are
// the other keys: {Left} {Right} {Up} {Down} {Home} {End} {PgUp} {PgDn}
// {Ins} {Del} {BS} {Enter} {Esc} {Tab} {CtrlLeft} {CtrlRight} {CtrlR}
// {CtrlY} {F1} {F2} {F3} {F4} {F5}.
std::vector<Key> key_script(std::string_view script);

// The characters of `length` cells from (row, col).
std::string text_at(const ScreenBuffer& cells, int row, int col, std::size_t length);

// A toolkit on a memory screen.
class ScreenTest : public ::testing::Test {
protected:
    void add_keys(std::string_view script);

    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
};

}  // namespace velmora::test
