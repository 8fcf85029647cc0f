#include "screen/toolkit.h"

#include "common/cp437.h"

namespace velmora {
namespace {

constexpr std::uint8_t shadow_attr = 0x07;

// The two constants below are filled by position, so the order of the members has to match the
// order of their bytes.
struct FrameGlyphs {
    std::uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

// From the six glyphs in that order, as the screen's code page has them.
FrameGlyphs glyphs_of(std::string_view utf8) {
    const std::string cp437 = utf8_to_cp437(utf8);
    const auto at = [&cp437](std::size_t i) { return static_cast<std::uint8_t>(cp437.at(i)); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

const FrameGlyphs& frame_glyphs(Frame frame) {
    static const FrameGlyphs single = glyphs_of("┌─┐│└┘");
    static const FrameGlyphs double_line = glyphs_of("╔═╗║╚╝");
    return frame == Frame::double_line ? double_line : single;
}

// The shadow falls on the two columns right of the box, one row lower, and
// on the row below the box, two columns further right.
template <typename Visit>
void for_each_shadow_cell(const Rect& box, Visit visit) {
    for (int r = box.row + 1; r <= box.row + box.height; ++r) {
        visit(r, box.col + box.width);
        visit(r, box.col + box.width + 1);
    }
    for (int c = box.col + 2; c < box.col + box.width; ++c) visit(box.row + box.height, c);
}

}  // namespace

void Toolkit::init_screen() {
    windows_.clear();
    // A count left over from before would swallow the closes of windows opened later.
    ignored_windows_ = 0;
}

void Toolkit::fill_area(const Rect& area, std::uint8_t ch, std::uint8_t attr) {
    for (int r = area.row; r < area.row + area.height; ++r) {
        for (int c = area.col; c < area.col + area.width; ++c) console_.put(r, c, ch, attr);
    }
}

void Toolkit::open_window(const Rect& box, const WindowStyle& style) {
    if (windows_.size() >= max_windows) {
        ++ignored_windows_;
        return;
    }
    SavedWindow saved;
    const auto save = [&](int r, int c) {
        if (ScreenBuffer::contains(r, c)) saved.push_back({r, c, console_.at(r, c)});
    };
    if (box.height > 0 && box.width > 0) {
        for (int r = box.row; r < box.row + box.height; ++r) {
            for (int c = box.col; c < box.col + box.width; ++c) save(r, c);
        }
        if (style.shadow == Shadow::right_and_below) for_each_shadow_cell(box, save);
    }
    windows_.push_back(std::move(saved));
    frame_box(box, style, Fill::clear);
}

void Toolkit::close_window() {
    if (ignored_windows_ > 0) {
        --ignored_windows_;
        return;
    }
    if (windows_.empty()) return;
    for (const SavedCell& saved : windows_.back()) {
        console_.put(saved.row, saved.col, saved.cell.ch, saved.cell.attr);
    }
    windows_.pop_back();
}

void Toolkit::frame_box(const Rect& box, const WindowStyle& style, Fill fill) {
    if (box.height <= 0 || box.width <= 0) return;
    const FrameGlyphs& glyphs = frame_glyphs(style.frame);
    const int bottom = box.row + box.height - 1;
    const int right = box.col + box.width - 1;
    for (int r = box.row; r <= bottom; ++r) {
        for (int c = box.col; c <= right; ++c) {
            const bool top_edge = r == box.row;
            const bool bottom_edge = r == bottom;
            const bool side = c == box.col || c == right;
            std::uint8_t ch = ' ';
            if (top_edge || bottom_edge) {
                if (c == box.col)
                    ch = top_edge ? glyphs.top_left : glyphs.bottom_left;
                else if (c == right)
                    ch = top_edge ? glyphs.top_right : glyphs.bottom_right;
                else
                    ch = glyphs.horizontal;
            } else if (side) {
                ch = glyphs.vertical;
            } else if (fill == Fill::keep) {
                continue;
            }
            console_.put(r, c, ch, style.attr);
        }
    }
    if (style.shadow == Shadow::right_and_below) {
        for_each_shadow_cell(box, [this](int r, int c) {
            if (ScreenBuffer::contains(r, c)) console_.put(r, c, console_.at(r, c).ch, shadow_attr);
        });
    }
}

void Toolkit::print_attr(int row, int col, std::string_view text, std::uint8_t attr) {
    console_.write(row, col, text, attr);
}

void Toolkit::print_keep(int row, int col, std::string_view text) {
    console_.write_keep(row, col, text);
}

void Toolkit::status_line(int row, std::string_view text, std::uint8_t attr1, std::uint8_t attr2) {
    bool second = false;
    std::uint8_t attr = attr1;
    int col = 1;
    for (const char ch : text) {
        // Only shown characters advance col: "^F1^ Hilfe" puts F1 in columns 1 and 2 in attr2 and
        // the rest from column 3 in attr1.
        if (ch == '^') {
            second = !second;
            attr = second ? attr2 : attr1;
            continue;
        }
        console_.put(row, col++, static_cast<std::uint8_t>(ch), attr);
    }
    // The rest of the row takes the colour in force at the end of the text.
    for (; col <= screen_cols; ++col) console_.put(row, col, ' ', attr);
}

}  // namespace velmora
