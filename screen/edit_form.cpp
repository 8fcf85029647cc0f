#include <algorithm>
#include <optional>
#include <span>
#include <variant>

#include "screen/field_editor.h"
#include "screen/toolkit.h"

namespace velmora {
namespace {

// The field that holds this cell, 0 for none; fields count from 1.
int field_at(std::span<const FormField> fields, int row, int col) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FormField& field = fields[i];
        if (!field.locked && row == field.row && col >= field.col &&
            col < field.col + static_cast<int>(field.mask.size())) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Takes the numbers field_at gives, except 0, which would index far outside the span.
FormField& field_number(std::span<FormField> fields, int field) {
    return fields[static_cast<std::size_t>(field - 1)];
}

// Esc always ends the form; the other keys as the caller lists them.
bool ends_form(const Key& key, const std::vector<Key>& exit_keys) {
    if (key == Key::character(keys::esc)) return true;
    return std::any_of(exit_keys.begin(), exit_keys.end(), [&](const Key& exit) {
        return exit.kind == key.kind && exit.code == key.code;
    });
}

// The key of the click area clicked, else the key itself.
Key clicked_key(const Key& key, const std::vector<ClickArea>& areas) {
    if (key.kind != Key::Kind::click) return key;
    for (const ClickArea& area : areas) {
        // Here last_col still belongs to the area, unlike the end of a field.
        if (key.row == area.row && key.col >= area.first_col && key.col <= area.last_col) {
            return area.key;
        }
    }
    return key;
}

// The first field from `start` on, going by `step` (1 or -1) and round,
// that is not locked; `start` itself when every field is.
int unlocked_from(std::span<const FormField> fields, int start, int step) {
    const int count = static_cast<int>(fields.size());
    int field = start;
    for (int tried = 0; tried < count; ++tried) {
        if (!fields[static_cast<std::size_t>(field - 1)].locked) return field;
        field = (field - 1 + step + count) % count + 1;
    }
    return start;
}

// The field a key moves to, or 0 when the key is for the field itself.
int field_moved_to(const Key& key, int current, std::span<const FormField> fields) {
    const int count = static_cast<int>(fields.size());
    const int next = unlocked_from(fields, current == count ? 1 : current + 1, 1);
    if (key.kind == Key::Kind::character) return key.code == keys::enter ? next : 0;
    if (key.kind != Key::Kind::scan) return 0;
    switch (key.code) {
        case keys::down: return next;
        case keys::up: return unlocked_from(fields, current == 1 ? count : current - 1, -1);
        case keys::page_up: return unlocked_from(fields, 1, 1);
        case keys::page_down: return unlocked_from(fields, count, -1);
        default: return 0;
    }
}

// One attribute per cell, off-screen cells included, so that show_field can index the result by
// text position.
std::vector<std::uint8_t> attributes_under(const Console& console, int row, int col, int width) {
    std::vector<std::uint8_t> attrs;
    for (int c = col; c < col + width; ++c) {
        attrs.push_back(ScreenBuffer::contains(row, c) ? console.at(row, c).attr : 0x07);
    }
    return attrs;
}

void show_field(Console& console, int row, int col, std::string_view text,
                const std::vector<std::uint8_t>& attrs) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        console.put(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attrs[i]);
    }
}

}  // namespace

FormEnd Toolkit::edit_form(std::span<FormField> fields, int field, const FormOptions& options) {
    const int count = static_cast<int>(fields.size());
    if (count == 0) return {Key::character(keys::esc), 0};
    for (const FormField& f : fields) {
        // A text longer than its mask shows what fits.
        print_keep(f.row, f.col, std::string_view(f.value).substr(0, f.mask.size()));
    }

    int current = unlocked_from(fields, field >= 1 && field <= count ? field : 1, 1);
    bool insert_mode = true;
    std::optional<int> clicked_col;
    const auto cursor_hook = [&](bool on) {
        if (options.cursor_hook) options.cursor_hook(on);
    };
    for (;;) {
        FormField& edited = field_number(fields, current);
        const int row = edited.row;
        const int col = edited.col;
        const std::vector<std::uint8_t> ground =
            attributes_under(console_, row, col, static_cast<int>(edited.mask.size()));
        const std::vector<std::uint8_t> editing(ground.size(), options.edit_attr);
        FieldEditor editor(edited.mask, edited.value, insert_mode);
        if (clicked_col) editor.place_cursor(*clicked_col - col);
        clicked_col.reset();
        cursor_hook(true);

        int next = 0;  // the field to go to; 0 while this one is edited
        std::optional<Key> ending;
        while (next == 0 && !ending) {
            show_field(console_, row, col, editor.text(), editing);
            console_.move_cursor(row, col + editor.cursor());
            console_.shape_cursor(editor.insert_mode() ? CursorShape::bar : CursorShape::block);
            const Input input = console_.read_input();
            if (const ArrivedText* text = std::get_if<ArrivedText>(&input)) {
                editor.type_text(text->cp437);
                if (editor.refused()) console_.beep();
                continue;
            }
            const Key key = clicked_key(std::get<Key>(input), options.click_areas);
            if (key == Key::scan(keys::f1) && !options.help.lines.empty()) {
                show_help(options.help);
                continue;
            }
            if (key.kind == Key::Kind::click) {
                const int target = field_at(fields, key.row, key.col);
                if (target == current) {
                    editor.place_cursor(key.col - col);
                } else if (target != 0) {
                    next = target;
                    clicked_col = key.col;
                }
                continue;
            }
            if (ends_form(key, options.exit_keys)) {
                ending = key;
            } else {
                next = field_moved_to(key, current, fields);
                if (next == 0) {
                    editor.handle(key);
                    if (editor.refused()) console_.beep();
                }
            }
        }

        edited.value = editor.finish();
        show_field(console_, row, col, edited.value, ground);
        cursor_hook(false);
        if (ending) {
            console_.shape_cursor(CursorShape::normal);
            return {*ending, current};
        }
        insert_mode = editor.insert_mode();
        current = next;
    }
}

}  // namespace velmora
