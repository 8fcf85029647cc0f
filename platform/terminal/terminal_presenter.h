#pragma once

#include <chrono>
#include <memory>

#include "platform/console/presenter.h"
#include "platform/terminal/color_mode.h"

namespace velmora {

// The real terminal through ncursesw. Only one may exist at a time; it
// takes the terminal in its constructor and hands it back in its
// destructor, on every signal that ends the program, and in suspend().
class TerminalPresenter : public Presenter {
public:
    // Takes the character encoding from the environment (LC_CTYPE); the
    // other locale categories are left as the caller set them.
    // std::runtime_error with a German message when standard input or
    // output is no terminal, or the terminal type is unknown or unusable.
    explicit TerminalPresenter(ColorMode mode);
    ~TerminalPresenter() override;
    TerminalPresenter(const TerminalPresenter&) = delete;
    TerminalPresenter& operator=(const TerminalPresenter&) = delete;

    void present(const ScreenBuffer& cells, const Cursor& cursor) override;
    Input read_input() override;
    bool key_waiting() override;
    void beep() override;
    void pause(std::chrono::milliseconds duration) override;
    void suspend() override;
    void resume() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velmora
