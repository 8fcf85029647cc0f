// The form editor on the receipt form, driven by any key sequence and
// started on any settings texts: it returns on F3, F4 and Esc only, leaves
// every field it touched as wide as its mask with only what the mask
// allows (in the amount two pfennig characters or none, the DM together
// with a sign only in front), shows each
// field's text in place (as much as the mask holds), draws nowhere else
// and never changes the window count.
//
// Input: one byte whose low five bits say which settings texts are given;
// for each, a length byte and that many bytes. The rest is the key script:
// a byte is a character key, except 0x00, which takes the next byte as a
// key without a character (below); 0xFE or 0xFF, a text that arrives at
// once (typed, or pasted) of the length the byte after it gives and the
// bytes after that; beyond those, a mouse click at the two bytes after
// it. No pasted byte ends the form either. The script always ends with two Escs, as
// the first may only close the help window that F1 opened.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "receipt/main_loop.h"
#include "tests/support/console/memory_presenter.h"

namespace {

using namespace velmora;
using fuzz::check;

constexpr std::uint8_t scan_keys[] = {
    keys::f3,        keys::f4,     keys::f10,   keys::home,      keys::up,
    keys::page_up,   keys::left,   keys::right, keys::end,       keys::down,
    keys::page_down, keys::insert, keys::del,   keys::ctrl_left, keys::ctrl_right,
    59 /* F1 */,     60 /* F2 */,  15 /* Shift-Tab */};

constexpr Field settings_fields[] = {issuer_line1, issuer_line2, issuer_line3, receipt_title,
                                     place};

constexpr std::uint8_t typed_text = 0xFE;
constexpr std::uint8_t pasted_text = 0xFF;

// The settings texts and the keys one fuzz input stands for.
struct FuzzCase {
    std::vector<std::pair<Field, std::string>> settings;
    std::vector<Input> keys;
};

FuzzCase parse(const std::uint8_t* data, std::size_t size) {
    FuzzCase input;
    std::size_t at = 0;
    const std::uint8_t given = size > 0 ? data[at++] : 0;
    for (int i = 0; i < 5; ++i) {
        if ((given & (1 << i)) == 0 || at >= size) continue;
        const std::size_t wanted = data[at++];
        const std::size_t length = std::min(wanted, size - at);
        input.settings.emplace_back(settings_fields[i],
                                    std::string(reinterpret_cast<const char*>(data + at), length));
        at += length;
    }
    while (at < size) {
        const std::uint8_t byte = data[at++];
        if (byte != 0) {
            input.keys.push_back(Key::character(byte));
            continue;
        }
        if (at >= size) break;
        const std::uint8_t which = data[at++];
        if (which < std::size(scan_keys)) {
            input.keys.push_back(Key::scan(scan_keys[which]));
        } else if ((which == typed_text || which == pasted_text) && at < size) {
            const std::size_t wanted = data[at++];
            const std::size_t length = std::min(wanted, size - at);
            input.keys.push_back(
                ArrivedText{std::string(reinterpret_cast<const char*>(data + at), length),
                            which == pasted_text});
            at += length;
        } else if (at + 1 < size) {
            input.keys.push_back(
                Key::click(1 + data[at] % screen_rows, 1 + data[at + 1] % screen_cols));
            at += 2;
        }
    }
    input.keys.push_back(Key::character(keys::esc));
    input.keys.push_back(Key::character(keys::esc));
    return input;
}

// Small letters that have a capital in CP437: a-z and ä ö ü é ñ å ç.
bool small_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 || c == 0x82 ||
           c == 0xA4 || c == 0x86 || c == 0x87;
}

// Whether the character may stand under the mask character. A text that
// held small letters before may keep them under "L": only what is typed
// becomes a capital.
bool mask_allows(char mask, char shown, bool had_small_letters) {
    const auto c = static_cast<unsigned char>(shown);
    switch (mask) {
        case 'l': return true;
        case 'L': return had_small_letters || !small_letter(c);
        case '#': return (c >= '0' && c <= '9') || c == '-' || c == ' ';
        case '9': return (c >= '0' && c <= '9') || c == ' ';
        case '@': return (c >= '0' && c <= '9') || c == '-';
        default: return shown == mask;  // fixed text stays
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzCase input = parse(data, size);

    MemoryPresenter presenter;
    Console console(presenter);
    Toolkit toolkit(console);
    fuzz::NullPrinter printer;
    ReceiptContext context{toolkit, printer};
    context.settings_file = fuzz::scratch_dir() / "quittung.dat";
    context.today_text = [] { return std::string("07.03.1995"); };
    std::filesystem::remove(context.settings_file);

    ReceiptState state;
    toolkit.init_screen();
    build_main_screen(state, context);
    const FormOptions options = receipt_form_options(context);
    for (const auto& [field, text] : input.settings) state.field(field) = text;

    const std::vector<FormField> initial = state.form;
    const ScreenBuffer before = console.cells();
    const std::size_t windows = toolkit.open_windows();

    for (const Input& key : input.keys) {
        if (const Key* pressed = std::get_if<Key>(&key)) {
            presenter.add_keys({*pressed});
        } else if (const ArrivedText& text = std::get<ArrivedText>(key); text.pasted) {
            presenter.add_paste(text.cp437);
        } else {
            presenter.add_spelled(text.cp437);
        }
    }
    while (presenter.keys_left() > 0) {
        const FormEnd end = toolkit.edit_form(state.form, state.current_field, options);
        state.current_field = end.field;
        check(end.key == Key::scan(keys::f3) || end.key == Key::scan(keys::f4) ||
                  end.key == Key::character(keys::esc),
              "the form ends on F3, F4 and Esc only");
        check(state.current_field >= 1 && state.current_field <= field_count,
              "the field last edited is one of the ten");
        check(toolkit.open_windows() == windows, "editing opens and closes no window");
        check(!console.cursor().visible, "the cursor is hidden once editing stops");

        std::vector<int> covering(screen_rows * screen_cols, 0);
        for (std::size_t i = 0; i < state.form.size(); ++i) {
            const FormField& field = state.form[i];
            const std::string& value = field.value;
            const std::string& mask = field.mask;
            const std::string& was = initial[i].value;
            if (value != was) {
                check(value.size() == mask.size(), "an edited field is as wide as its mask");
                const bool had_small_letters = std::any_of(was.begin(), was.end(), [](char c) {
                    return small_letter(static_cast<unsigned char>(c));
                });
                for (std::size_t j = 0; j < mask.size(); ++j) {
                    const bool allowed = mask_allows(mask[j], value[j], had_small_letters);
                    if (!allowed) {
                        std::fprintf(stderr, "field %zu, mask \"%s\", text \"%s\", was \"%s\"\n",
                                     i + 1, mask.c_str(), value.c_str(), was.c_str());
                    }
                    check(allowed, "an edited field holds what its mask allows");
                }
                if (mask == "#####.##") {
                    check((value[6] == ' ') == (value[7] == ' '),
                          "the pfennigs of an edited amount are two characters or none");
                    const std::string_view dm = std::string_view(value).substr(0, 5);
                    const std::size_t first = dm.find_first_not_of(' ');
                    check(first == std::string_view::npos ||
                              (dm.find(' ', first) == std::string_view::npos &&
                               dm.find('-', first + 1) == std::string_view::npos &&
                               value.find('-', 5) == std::string::npos),
                          "the DM of an edited amount stand together, a sign only in front");
                }
            }
            for (std::size_t j = 0; j < mask.size(); ++j) {
                const int col = field.col + static_cast<int>(j);
                if (ScreenBuffer::contains(field.row, col)) {
                    ++covering[static_cast<std::size_t>((field.row - 1) * screen_cols + col - 1)];
                }
            }
        }
        for (const FormField& field : state.form) {
            // A text longer than its mask shows what fits.
            const std::string& value = field.value;
            for (std::size_t j = 0; j < std::min(value.size(), field.mask.size()); ++j) {
                const int row = field.row;
                const int col = field.col + static_cast<int>(j);
                if (!ScreenBuffer::contains(row, col)) break;
                if (covering[static_cast<std::size_t>((row - 1) * screen_cols + col - 1)] != 1)
                    continue;
                check(console.at(row, col).ch == static_cast<std::uint8_t>(value[j]),
                      "a field shows its text", row, col);
            }
        }
        for (int row = 1; row <= screen_rows; ++row) {
            for (int col = 1; col <= screen_cols; ++col) {
                const Cell& cell = console.at(row, col);
                check(cell.attr != options.edit_attr,
                      "no field keeps the edit colour after editing", row, col);
                if (covering[static_cast<std::size_t>((row - 1) * screen_cols + col - 1)] == 0) {
                    check(cell == before.at(row, col), "nothing is drawn outside the fields", row,
                          col);
                }
            }
        }
    }
    return 0;
}
