#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "screen/toolkit.h"
#include "tests/support/cell_text.h"
#include "tests/support/console/memory_presenter.h"

namespace velmora::test {

// Keys written as text: plain bytes are character keys, names in braces are
// the other keys: {Left} {Right} {Up} {Down} {Home} {End} {PgUp} {PgDn}
// {Ins} {Del} {BS} {Enter} {Esc} {Tab} {CtrlLeft} {CtrlRight} {CtrlR}
// {CtrlY} {F1} {F2} {F3} {F4} {F5}.
std::vector<Key> key_script(std::string_view script);

// Keeps the screen and the cursor as they were shown when each key was read.
class ShotPresenter : public MemoryPresenter {
public:
    struct Shot {
        ScreenBuffer cells;
        Cursor cursor;
    };

    Input read_input() override {
        shots.push_back({last_presented(), last_cursor()});
        if (on_key) on_key();
        return MemoryPresenter::read_input();
    }

    std::vector<Shot> shots;
    std::function<void()> on_key;  // runs as each key is read
};

// A toolkit on a memory screen.
class ScreenTest : public ::testing::Test {
protected:
    void add_keys(std::string_view script);

    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
};

}  // namespace velmora::test
