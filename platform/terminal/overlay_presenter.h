#pragma once

#include <chrono>
#include <memory>

#include "platform/console/presenter.h"
#include "platform/terminal/terminal_presenter.h"

namespace velmora {

class TerminalWriter;

// Draws over what the terminal shows instead of taking it over: no
// alternate screen, nothing erased, the terminal's modes left alone. The
// first screen presented is laid over the terminal: only its cells that are
// not a blank in light grey on black, the cells the program wrote, are
// drawn, and the rest of the terminal stays as it was. Every later screen
// draws each cell that differs from what is shown, and every cell not
// drawn yet. Reads no keys: for output that only waits, like the list
// tool's notice. Each screen ends in the terminal's own colours, since
// what the user types meanwhile is echoed; attributes and cursor are
// handed back in the destructor and on every signal that ends the
// program.
class OverlayPresenter : public Presenter {
public:
    // std::runtime_error if fd is no terminal or the terminal type is unknown.
    explicit OverlayPresenter(ColorMode mode, int fd = 1);
    ~OverlayPresenter() override;
    OverlayPresenter(const OverlayPresenter&) = delete;
    OverlayPresenter& operator=(const OverlayPresenter&) = delete;

    void present(const ScreenBuffer& cells, const Cursor& cursor) override;
    // std::logic_error: there is no keyboard here.
    Input read_input() override;
    bool key_waiting() override { return false; }
    void beep() override {}  // nothing is typed here
    void pause(std::chrono::milliseconds duration) override;
    void suspend() override {}
    void resume() override {}

private:
    int fd_;
    std::unique_ptr<TerminalWriter> writer_;
    bool first_drawn_ = false;
};

}  // namespace velmora
