/*
 * Builds the message for a window that is too small and fits it to that window. The sentence and
 * the key hint are wrapped separately, so the hint starts on a line of its own. The list is then
 * cut to the window's rows, and only after wrapping do the no-break spaces become blanks.
 */
#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <cstddef>

#include "platform/console/screen_buffer.h"

namespace velmora {

namespace {

// Fills each line with as many words as fit. width must be at least 1, or cutting a long word
// would never shorten it; size_notice sees to that.
std::vector<std::wstring> wrap(const std::wstring& text, std::size_t width) {
    std::vector<std::wstring> lines;
    std::wstring line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find(L' ', start), text.size());
        std::wstring word = text.substr(start, end - start);
        start = end + 1;
        while (word.size() > width) {  // only a tiny window cuts a word
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // The 1 is the blank between: at width 10 a line of 5 takes a word of 4, but a word of 5
        // starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : L" " + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::wstring> size_notice(int rows, int cols, bool utf8) {
    if (rows < 1 || cols < 1) {
        return {};
    }
    // No-break spaces keep "80 x 25" on one line; they leave as blanks.
    std::wstring times = utf8 ? L"\u00A0\u00D7\u00A0" : L"\u00A0x\u00A0";
    std::wstring text = L"Das Fenster ist zu klein: VELMORA braucht " +
                        std::to_wstring(screen_cols) + times + std::to_wstring(screen_rows) +
                        L" Zeichen, jetzt sind es " + std::to_wstring(cols) + times +
                        std::to_wstring(rows) + L".";
    std::vector<std::wstring> lines = wrap(text, static_cast<std::size_t>(cols));
    // The notice hides the program's own keys; this one needs no screen.
    for (std::wstring& line :
         wrap(L"Strg+C beendet das Programm.", static_cast<std::size_t>(cols))) {
        lines.push_back(std::move(line));
    }
    // Cutting from the end means the key hint is lost before the sentence is.
    if (lines.size() > static_cast<std::size_t>(rows)) {
        lines.resize(static_cast<std::size_t>(rows));
    }
    for (std::wstring& line : lines) {
        std::replace(line.begin(), line.end(), L'\u00A0', L' ');
    }
    return lines;
}

}  // namespace velmora
