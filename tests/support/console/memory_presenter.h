#pragma once

#include <chrono>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/console/presenter.h"

namespace velmora {

// Reading a key after the script has run out: a test that expected the
// program to stop waiting has found a bug.
class KeyScriptExhausted : public std::runtime_error {
public:
    KeyScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// For tests: keys come from a script, every presented screen is kept.
class MemoryPresenter : public Presenter {
public:
    void add_keys(std::initializer_list<Key> keys);
    void add_text(std::string_view cp437_text);  // one character key a byte
    // A text that arrives at once: a bracketed paste, or a typed character
    // spelled in several.
    void add_paste(std::string_view cp437_text);
    void add_spelled(std::string_view cp437_text);
    // The keys added after this are typed only once the program waits for a
    // key: key_waiting() does not see them before.
    void add_wait() { wait_before_next_ = true; }

    void present(const ScreenBuffer& cells, const Cursor& cursor) override;
    Input read_input() override;
    bool key_waiting() override { return !keys_.empty() && !keys_.front().after_wait; }
    void beep() override { ++bells_; }
    void pause(std::chrono::milliseconds duration) override { pauses_.push_back(duration); }
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }

    const ScreenBuffer& last_presented() const { return presented_; }
    const Cursor& last_cursor() const { return cursor_; }
    const std::vector<std::chrono::milliseconds>& pauses() const { return pauses_; }
    std::size_t keys_left() const { return keys_.size(); }
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }
    int bells() const { return bells_; }

private:
    struct ScriptedInput {
        Input input;
        bool after_wait;
    };
    void add(const Input& input);

    std::deque<ScriptedInput> keys_;
    bool wait_before_next_ = false;
    ScreenBuffer presented_;
    Cursor cursor_;
    std::vector<std::chrono::milliseconds> pauses_;
    int suspends_ = 0;
    int resumes_ = 0;
    int bells_ = 0;
};

}  // namespace velmora
