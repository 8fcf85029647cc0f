#include "tests/support/console/memory_presenter.h"

namespace velmora {

void MemoryPresenter::add(const Input& input) {
    keys_.push_back({input, wait_before_next_});
    wait_before_next_ = false;
}

void MemoryPresenter::add_keys(std::initializer_list<Key> keys) {
    for (const Key& key : keys) add(key);
}

void MemoryPresenter::add_text(std::string_view cp437_text) {
    for (char byte : cp437_text) add(Key::character(static_cast<std::uint8_t>(byte)));
}

void MemoryPresenter::add_paste(std::string_view cp437_text) {
    add(ArrivedText{std::string(cp437_text), true});
}

void MemoryPresenter::add_spelled(std::string_view cp437_text) {
    add(ArrivedText{std::string(cp437_text), false});
}

void MemoryPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    presented_ = cells;
    cursor_ = cursor;
}

Input MemoryPresenter::read_input() {
    if (keys_.empty()) {
        throw KeyScriptExhausted();
    }
    Input input = keys_.front().input;
    keys_.pop_front();
    return input;
}

}  // namespace velmora
