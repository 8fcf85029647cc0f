#pragma once

#include <filesystem>
#include <string>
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

// Runs a command through the shell; its standard output, and its exit status.
std::string run_command(const std::string& command, int* status = nullptr);

}  // namespace velmora::test
