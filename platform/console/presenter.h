#pragma once

#include <chrono>

#include "platform/console/input.h"
#include "platform/console/screen_buffer.h"

namespace velmora {

// Shows the console's cells somewhere and supplies its keys: the terminal,
// or a test's memory.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Make the shown screen equal to the buffer and the cursor.
    virtual void present(const ScreenBuffer& cells, const Cursor& cursor) = 0;
    // Block until a key or a text arrives.
    virtual Input read_input() = 0;
    virtual bool key_waiting() = 0;  // a key or a text
    // A key was refused: the terminal's bell, or a flash where it has none.
    virtual void beep() = 0;
    // The PC timer: wait this long (a test presenter only records it).
    virtual void pause(std::chrono::milliseconds duration) = 0;
    // Hand the terminal to another program and take it back afterwards.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

}  // namespace velmora
