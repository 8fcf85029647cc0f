/*
 * Hands a program its keys from a queue filled beforehand and keeps the latest screen and cursor
 * it presents. The wait mark clings to the first key added after it; later keys follow without
 * one.
 */
#include "tests/support/console/memory_presenter.h"

namespace velmora {

void MemoryPresenter::add(const Key& key) {
    keys_.push_back({key, wait_before_next_});
    wait_before_next_ = false;
}

void MemoryPresenter::add_keys(std::initializer_list<Key> keys) {
    for (const Key& key : keys) add(key);
}

void MemoryPresenter::add_text(std::string_view cp437_text) {
    for (char byte : cp437_text) add(Key::character(static_cast<std::uint8_t>(byte)));
}

void MemoryPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    presented_ = cells;
    cursor_ = cursor;
}

Key MemoryPresenter::read_key() {
    if (keys_.empty()) {
        throw KeyScriptExhausted();
    }
    const Key key = keys_.front().key;
    keys_.pop_front();
    return key;
}

}  // namespace velmora
