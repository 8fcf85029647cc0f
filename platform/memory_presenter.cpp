/*
 * Plays the terminal in memory: queued keys come back in the order they were added, and the latest
 * presented frame is kept.
 */
#include "platform/memory_presenter.h"

namespace velmora {

void MemoryPresenter::add_keys(std::initializer_list<Key> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void MemoryPresenter::add_text(std::string_view cp437_text) {
    for (char byte : cp437_text) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        keys_.push_back(Key::character(static_cast<std::uint8_t>(byte)));
    }
}

void MemoryPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    presented_ = cells;
    cursor_ = cursor;
}

Key MemoryPresenter::read_key() {
    if (keys_.empty()) {
        throw KeyScriptExhausted();
    }
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace velmora
