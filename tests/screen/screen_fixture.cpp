/*
 * Turns a line of text into the keys a test feeds to the form editor. key_script walks the text
 * once, taking plain bytes as they are and looking up names in braces in a fixed table.
 * ScreenTest::add_keys queues the result in the presenter in the same order. A misspelt or
 * unclosed name throws, so a wrong script cannot pass as a shorter one.
 */
#include "tests/screen/screen_fixture.h"

#include <map>
#include <stdexcept>

namespace velmora::test {
namespace {

const std::map<std::string_view, Key>& named_keys() {
    // Built on the first call and kept. The names are views of string literals, which live as long
    // as the program.
    static const std::map<std::string_view, Key> names{
        {"Left", Key::scan(keys::left)},
        {"Right", Key::scan(keys::right)},
        {"Up", Key::scan(keys::up)},
        {"Down", Key::scan(keys::down)},
        {"Home", Key::scan(keys::home)},
        {"End", Key::scan(keys::end)},
        {"PgUp", Key::scan(keys::page_up)},
        {"PgDn", Key::scan(keys::page_down)},
        {"Ins", Key::scan(keys::insert)},
        {"Del", Key::scan(keys::del)},
        {"CtrlLeft", Key::scan(keys::ctrl_left)},
        {"CtrlRight", Key::scan(keys::ctrl_right)},
        {"F1", Key::scan(keys::f1)},
        {"F2", Key::scan(keys::f2)},
        {"F3", Key::scan(keys::f3)},
        {"F4", Key::scan(keys::f4)},
        {"F5", Key::scan(keys::f5)},
        {"BS", Key::character(keys::backspace)},
        {"Enter", Key::character(keys::enter)},
        {"Esc", Key::character(keys::esc)},
        {"Tab", Key::character('\t')},
        {"CtrlR", Key::character(keys::ctrl_r)},
        {"CtrlY", Key::character(keys::ctrl_y)},
    };
    return names;
}

}  // namespace

std::vector<Key> key_script(std::string_view script) {
    std::vector<Key> keys;
    while (!script.empty()) {
        if (script.front() != '{') {
            // char may be signed; without the cast a byte such as 0x84 could turn negative on its
            // way to a key code.
            keys.push_back(Key::character(static_cast<std::uint8_t>(script.front())));
            script.remove_prefix(1);
            continue;
        }
        const std::size_t close = script.find('}');
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
        // In "{Up}x" the brace closes at index 3, so two characters from index 1 give "Up".
        const auto found = named_keys().find(script.substr(1, close - 1));
        if (found == named_keys().end()) {
            throw std::invalid_argument("unknown key " + std::string(script.substr(0, close + 1)));
        }
        keys.push_back(found->second);
        // Drops the closing brace as well, which would otherwise be typed as a character.
        script.remove_prefix(close + 1);
    }
    return keys;
}

void ScreenTest::add_keys(std::string_view script) {
    for (const Key& key : key_script(script)) presenter.add_keys({key});
}

}  // namespace velmora::test
