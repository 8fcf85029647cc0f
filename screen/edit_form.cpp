#include <algorithm>
#include <optional>

#include "screen/field_editor.h"
#include "screen/toolkit.h"

namespace velmora {
namespace {

// The form as edit_form is given it; fields count from 1.
class Form {
public:
    Form(int count, const std::vector<std::int16_t>& rows, const std::vector<std::int16_t>& cols,
         const std::vector<std::string>& masks)
        : count_(count), rows_(rows), cols_(cols), masks_(masks) {}

    int row(int field) const { return rows_[index(field)]; }
    int col(int field) const { return cols_[index(field)]; }
    const std::string& mask(int field) const { return masks_[index(field)]; }
    int width(int field) const { return static_cast<int>(mask(field).size()); }

    // The field that holds this cell, 0 for none.
    int field_at(int row, int col) const {
        for (int field = 1; field <= count_; ++field) {
            if (row == this->row(field) && col >= this->col(field) &&
                col < this->col(field) + width(field)) {
                return field;
            }
        }
        return 0;
    }

    static std::size_t index(int field) { return static_cast<std::size_t>(field - 1); }

private:
    int count_;
    const std::vector<std::int16_t>& rows_;
    const std::vector<std::int16_t>& cols_;
    const std::vector<std::string>& masks_;
};

// The field a key moves to, or 0 when the key is for the field itself.
int field_moved_to(const Key& key, int current, int count) {
    const int next = current == count ? 1 : current + 1;
    if (key.kind == Key::Kind::character) return key.code == keys::enter ? next : 0;
    if (key.kind != Key::Kind::scan) return 0;
    switch (key.code) {
        case keys::down: return next;
        case keys::up: return current == 1 ? count : current - 1;
        case keys::page_up: return 1;
        case keys::page_down: return count;
        default: return 0;
    }
}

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

bool Toolkit::ends_form(const Key& key) const {
    const auto listed = [&](auto matches) {
        return std::any_of(exit_keys_.begin(), exit_keys_.end(), matches);
    };
    if (key.kind == Key::Kind::character) {
        return key.code == keys::esc || listed([&](const ExitKey& exit) {
                   return exit.character != 0 && exit.character == key.code;
               });
    }
    if (key.kind == Key::Kind::scan) {
        return listed([&](const ExitKey& exit) {
            return exit.character == 0 && exit.scan != 0 && exit.scan == key.code;
        });
    }
    return false;
}

void Toolkit::edit_form(int count, std::int16_t& field, const std::vector<std::int16_t>& rows,
                        const std::vector<std::int16_t>& cols,
                        const std::vector<std::string>& masks, std::vector<std::string>& values,
                        std::uint8_t attr) {
    const int fields =
        std::min({count, static_cast<int>(rows.size()), static_cast<int>(cols.size()),
                  static_cast<int>(masks.size()), static_cast<int>(values.size())});
    if (fields <= 0) return;
    const Form form(fields, rows, cols, masks);
    for (int f = 1; f <= fields; ++f) {
        // A text longer than its mask shows what fits.
        const std::string_view value = values[Form::index(f)];
        print_keep(form.row(f), form.col(f), value.substr(0, form.mask(f).size()));
    }

    int current = field >= 1 && field <= fields ? field : 1;
    bool insert_mode = true;
    std::optional<int> clicked_col;
    for (;;) {
        const int row = form.row(current);
        const int col = form.col(current);
        std::string& value = values[Form::index(current)];
        const std::vector<std::uint8_t> ground =
            attributes_under(console_, row, col, form.width(current));
        const std::vector<std::uint8_t> editing(ground.size(), attr);
        FieldEditor editor(form.mask(current), value, insert_mode);
        if (clicked_col) editor.place_cursor(*clicked_col - col);
        clicked_col.reset();
        if (set_cursor_) set_cursor_(1);

        int next = 0;  // the field to go to; 0 while this one is edited
        bool finished = false;
        while (next == 0 && !finished) {
            show_field(console_, row, col, editor.text(), editing);
            console_.move_cursor(row, col + editor.cursor());
            console_.shape_cursor(editor.insert_mode() ? CursorShape::bar : CursorShape::block);
            const Key key = clicked_key(console_.read_key());
            if (key == Key::scan(keys::f1) && !help_lines_.empty()) {
                show_help();
                continue;
            }
            if (key.kind == Key::Kind::click) {
                const int target = form.field_at(key.row, key.col);
                if (target == current) {
                    editor.place_cursor(key.col - col);
                } else if (target != 0) {
                    next = target;
                    clicked_col = key.col;
                }
                continue;
            }
            last_key_ = key.code;
            if (ends_form(key)) {
                finished = true;
            } else {
                next = field_moved_to(key, current, fields);
                if (next == 0) {
                    editor.handle(key);
                    if (editor.refused()) console_.beep();
                }
            }
        }

        value = editor.finish();
        show_field(console_, row, col, value, ground);
        if (set_cursor_) set_cursor_(0);
        if (finished) {
            console_.shape_cursor(CursorShape::normal);
            field = static_cast<std::int16_t>(current);
            return;
        }
        insert_mode = editor.insert_mode();
        current = next;
    }
}

}  // namespace velmora
