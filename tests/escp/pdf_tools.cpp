/*
 * Runs pdftotext and pdftoppm on PDFs held in memory and turns their output into words, page
 * counts and heights, text lines and grey pixels. The PDF is first written to a temporary folder,
 * then run_command starts the tool, and an exit status other than 0 becomes a std::runtime_error.
 * Words, page counts and heights are searched out of the -bbox markup, while the text functions
 * use -layout. Text from printer bytes passes through the same shrinking of blanks as
 * pdf_text_lines, so that the two can be compared.
 */
#include "tests/escp/pdf_tools.h"

#include "common/cp437.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace velmora::test {

namespace {

std::string xml_text(std::string text) {
    // The ampersand has to come last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;"
    // first would turn it into "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, ch] : entities) {
        for (std::size_t at = 0; (at = text.find(entity, at)) != std::string::npos; ++at) {
            text.replace(at, std::string(entity).size(), ch);
        }
    }
    return text;
}

// Each line's runs of blanks one blank, empty lines left out.
std::string blanks_shrunk(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string joined;
        // The >> operator splits at any white space, so tabs, carriage returns and the form feeds
        // between pages disappear along with the blanks.
        for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty()) out += joined + '\n';
    }
    return out;
}

std::string pdftotext(const std::string& pdf, const std::string& mode) {
    const TempFolder folder;
    write_bytes(folder / "in.pdf", pdf);
    int status = 0;
    std::string text = run_command(
        std::string(VELMORA_PDFTOTEXT) + " " + mode + " " + (folder / "in.pdf").string() + " -",
        &status);
    if (status != 0) throw std::runtime_error("pdftotext failed");
    return text;
}

}  // namespace

std::vector<PdfWord> pdf_words(const std::string& pdf) {
    const std::string xml = pdftotext(pdf, "-bbox");
    static const std::regex item(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<PdfWord> words;
    int page = -1;
    for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it) {
        const std::smatch& match = *it;
        // The "<page " alternative has no groups, so an unmatched first group means that a new
        // page begins. Starting from -1, the first page gets number 0.
        if (!match[1].matched) {
            ++page;
            continue;
        }
        words.push_back({page, xml_text(match[5]), std::stod(match[1]), std::stod(match[2]),
                         std::stod(match[3]), std::stod(match[4])});
    }
    // pdftotext may read a page in columns; callers want lines top down.
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        if (a.page != b.page) return a.page < b.page;
        // Tops no more than 1 point apart count as one line, so that its words are ordered by
        // column despite small differences in height.
        if (std::abs(a.y_min - b.y_min) > 1) return a.y_min < b.y_min;
        return a.x_min < b.x_min;
    });
    return words;
}

int pdf_page_count(const std::string& pdf) {
    const std::string xml = pdftotext(pdf, "-bbox");
    int pages = 0;
    for (std::size_t at = 0; (at = xml.find("<page ", at)) != std::string::npos; ++at) ++pages;
    return pages;
}

std::time_t sample_time() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 10;
    local.tm_min = 15;
    // -1 lets mktime find out whether daylight saving time applies. The month above counts from 0,
    // so 2 is March.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string pdf_layout_text(const std::string& pdf) { return pdftotext(pdf, "-layout"); }

std::string pdf_text_lines(const std::string& pdf) { return blanks_shrunk(pdf_layout_text(pdf)); }

std::string printed_text_lines(std::string_view escp) {
    std::string text;
    std::string line;
    for (std::size_t i = 0; i < escp.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(escp[i]);
        // Skips ESC and one byte after it. A command with parameters does not fit here: its
        // parameter bytes from 0x20 up would be taken as text.
        if (byte == 0x1B) {
            ++i;
        } else if (byte == '\n') {
            text += cp437_to_utf8(line) + '\n';
            line.clear();
        } else if (byte >= 0x20) {
            line += static_cast<char>(byte);
        }
    }
    return blanks_shrunk(text + cp437_to_utf8(line));
}

std::vector<double> pdf_page_heights(const std::string& pdf) {
    const std::string xml = pdftotext(pdf, "-bbox");
    static const std::regex page("<page width=\"[0-9.]+\" height=\"([0-9.]+)\">");
    std::vector<double> heights;
    for (std::sregex_iterator it(xml.begin(), xml.end(), page), end; it != end; ++it) {
        heights.push_back(std::stod((*it)[1]));
    }
    return heights;
}

// The rectangle is half-open and clipped to the image, so it may reach past the edges; one wholly
// outside gives 0.
long GrayImage::ink(int x_from, int y_from, int x_to, int y_to) const {
    long sum = 0;
    for (int y = std::max(0, y_from); y < std::min(height, y_to); ++y) {
        for (int x = std::max(0, x_from); x < std::min(width, x_to); ++x) sum += darkness(x, y);
    }
    return sum;
}

bool GrayImage::row_has_ink(int y) const {
    // Above the faint edge pixels that smoothing leaves.
    constexpr int visible = 32;
    for (int x = 0; x < width; ++x) {
        if (darkness(x, y) > visible) return true;
    }
    return false;
}

// The page counts from 1, as pdftoppm does, whereas PdfWord::page counts from 0.
GrayImage pdf_raster(const std::string& pdf, int dots_per_inch, int page) {
    const TempFolder folder;
    write_bytes(folder / "in.pdf", pdf);
    int status = 0;
    const std::string number = std::to_string(page);
    // With -singlefile the tool adds no page number to the name it is given, so the output is
    // page.pgm, the name read below.
    run_command(std::string(VELMORA_PDFTOPPM) + " -gray -singlefile -r " +
                    std::to_string(dots_per_inch) + " -f " + number + " -l " + number + " " +
                    (folder / "in.pdf").string() + " " + (folder / "page").string(),
                &status);
    if (status != 0) throw std::runtime_error("pdftoppm failed");
    // Binary PGM: "P5", width, height, the largest value, one byte a pixel.
    std::istringstream pgm(read_bytes(folder / "page.pgm"));
    std::string magic;
    int largest = 0;
    GrayImage image;
    pgm >> magic >> image.width >> image.height >> largest;
    // Drops the single white-space byte that ends the header. Skipping more would be wrong,
    // because the first pixels may themselves have the value of a blank or a line feed.
    pgm.get();
    if (magic != "P5" || largest != 255) throw std::runtime_error("pdftoppm gave no grey PGM");
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    pgm.read(reinterpret_cast<char*>(image.pixels.data()),
             static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

std::string run_command(const std::string& command, int* status) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("popen failed");
    std::string output;
    char buffer[4096];
    // Reads until the output ends, before pclose waits for the command. Appending by length keeps
    // zero bytes.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    const int result = ::pclose(pipe);
    // -1 stands for a command that did not exit by itself, such as one ended by a signal.
    if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

}  // namespace velmora::test
