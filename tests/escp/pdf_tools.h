#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace velmora::test {

// A word of a PDF as pdftotext -bbox finds it, in points from the top left.
struct PdfWord {
    int page = 0;
    std::string text;  // UTF-8
    double x_min = 0;
    double y_min = 0;
    double x_max = 0;
    double y_max = 0;
};

// Sorted by page, line and column.
std::vector<PdfWord> pdf_words(const std::string& pdf);
int pdf_page_count(const std::string& pdf);
// pdftotext -layout: the text lines as placed on the page, pages ended by FF.
std::string pdf_layout_text(const std::string& pdf);
// Each text line pdftotext -layout finds, its runs of blanks one blank,
// empty lines left out.
std::string pdf_text_lines(const std::string& pdf);
// The same lines of printer bytes in code page 437, as UTF-8: what a PDF of
// them holds as text. Control bytes are left out, and ESC with the one byte
// of its command (ESC @, all our receipts send).
std::string printed_text_lines(std::string_view escp);

// The height of each page, in points.
std::vector<double> pdf_page_heights(const std::string& pdf);

// One page as pdftoppm rasterises it, in grey.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // 255 is white
    // 0 (white) to 255 (black).
    int darkness(int x, int y) const { return 255 - pixels[y * width + x]; }
    // The summed darkness of a rectangle of pixels.
    long ink(int x_from, int y_from, int x_to, int y_to) const;
    // Whether a pixel row has any ink worth the name.
    bool row_has_ink(int y) const;
};
GrayImage pdf_raster(const std::string& pdf, int dots_per_inch, int page = 1);

// 7 March 2026, 10:15:00 local time: the tests' PDF files are named after it.
std::time_t sample_time();

// Runs a command through the shell; its standard output, and its exit status.
std::string run_command(const std::string& command, int* status = nullptr);

}  // namespace velmora::test
