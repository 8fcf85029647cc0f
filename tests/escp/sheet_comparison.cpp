#include "tests/escp/sheet_comparison.h"

#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {

namespace {

// The header's numbers, comments skipped.
int header_number(std::istringstream& in) {
    in >> std::ws;
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    int value = 0;
    in >> value;
    return value;
}

// Black dots, a byte each.
struct Dots {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> on;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               on[static_cast<std::size_t>(y) * width + x];
    }
};

Dots black_of(const GreyImage& image) {
    Dots dots{image.width, image.height, {}};
    dots.on.reserve(image.pixels.size());
    for (const std::uint8_t grey : image.pixels) dots.on.push_back(grey < 128);
    return dots;
}

// Each black dot spread over its eight neighbours.
Dots spread(const Dots& dots) {
    Dots wide{dots.width, dots.height, std::vector<std::uint8_t>(dots.on.size())};
    for (int y = 0; y < dots.height; ++y) {
        for (int x = 0; x < dots.width; ++x) {
            if (!dots.at(x, y)) continue;
            for (int j = std::max(0, y - 1); j <= std::min(dots.height - 1, y + 1); ++j) {
                for (int i = std::max(0, x - 1); i <= std::min(dots.width - 1, x + 1); ++i) {
                    wide.on[static_cast<std::size_t>(j) * dots.width + i] = 1;
                }
            }
        }
    }
    return wide;
}

// The shift of b against a that lines their profiles up best, within `range`.
int best_shift(const std::vector<double>& a, const std::vector<double>& b, int range) {
    int best = 0;
    double best_sum = -1;
    for (int shift = -range; shift <= range; ++shift) {
        double sum = 0;
        for (int i = 0; i < static_cast<int>(a.size()); ++i) {
            const int j = i + shift;
            if (j >= 0 && j < static_cast<int>(b.size())) sum += a[i] * b[j];
        }
        if (sum > best_sum) {
            best_sum = sum;
            best = shift;
        }
    }
    return best;
}

// Row and column sums of darkness.
struct Profiles {
    std::vector<double> rows;
    std::vector<double> columns;
};

Profiles profiles_of(const GreyImage& image) {
    Profiles profiles{std::vector<double>(image.height), std::vector<double>(image.width)};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double dark = 255 - image.pixels[static_cast<std::size_t>(y) * image.width + x];
            profiles.rows[y] += dark;
            profiles.columns[x] += dark;
        }
    }
    return profiles;
}

struct Offset {
    int dx = 0;
    int dy = 0;
};

// Where the drawing's dot (x + dx, y + dy) shows the sheet's (x, y):
// within a third of the sheet either way.
Offset profile_offset(const GreyImage& sheet, const GreyImage& drawing) {
    const Profiles a = profiles_of(sheet);
    const Profiles b = profiles_of(drawing);
    return {best_shift(a.columns, b.columns, sheet.width / 3),
            best_shift(a.rows, b.rows, sheet.height / 3)};
}

double share_within(const Dots& dots, const Dots& wide_other, int dx, int dy) {
    long on = 0;
    long matched = 0;
    for (int y = 0; y < dots.height; ++y) {
        for (int x = 0; x < dots.width; ++x) {
            if (!dots.at(x, y)) continue;
            ++on;
            matched += wide_other.at(x + dx, y + dy);
        }
    }
    return on == 0 ? 0 : static_cast<double>(matched) / static_cast<double>(on);
}

}  // namespace

GreyImage read_pnm(const std::filesystem::path& file) {
    const std::string bytes = read_bytes(file);
    std::istringstream in(bytes);
    std::string magic;
    in >> magic;
    GreyImage image;
    image.width = header_number(in);
    image.height = header_number(in);
    const int most = magic == "P5" ? header_number(in) : 1;
    in.get();  // the one white space before the data
    const auto data = static_cast<std::size_t>(in.tellg());
    const auto count = static_cast<std::size_t>(image.width) * image.height;
    image.pixels.resize(count);
    if (magic == "P4") {
        const int row_bytes = (image.width + 7) / 8;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto byte = static_cast<std::uint8_t>(
                    bytes.at(data + static_cast<std::size_t>(y) * row_bytes + x / 8));
                image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                    byte & (0x80 >> (x % 8)) ? 0 : 255;
            }
        }
    } else if (magic == "P5" && most == 255) {
        for (std::size_t i = 0; i < count; ++i) {
            image.pixels[i] = static_cast<std::uint8_t>(bytes.at(data + i));
        }
    } else {
        throw std::runtime_error(file.string() + ": no PBM or 8-bit PGM");
    }
    return image;
}

DotMatch match_dots(const GreyImage& sheet, const GreyImage& drawing) {
    const Offset guess = profile_offset(sheet, drawing);
    const Dots sheet_dots = black_of(sheet);
    const Dots drawing_dots = black_of(drawing);
    const Dots wide_sheet = spread(sheet_dots);
    const Dots wide_drawing = spread(drawing_dots);
    DotMatch best;
    for (int dy = guess.dy - 2; dy <= guess.dy + 2; ++dy) {
        for (int dx = guess.dx - 2; dx <= guess.dx + 2; ++dx) {
            DotMatch match;
            match.sheet_drawn = share_within(sheet_dots, wide_drawing, dx, dy);
            match.drawing_on_sheet = share_within(drawing_dots, wide_sheet, -dx, -dy);
            match.dx = dx;
            match.dy = dy;
            if (match.sheet_drawn + match.drawing_on_sheet >
                best.sheet_drawn + best.drawing_on_sheet) {
                best = match;
            }
        }
    }
    return best;
}

double darkness_correlation(const GreyImage& sheet, const GreyImage& drawing, int cell_width,
                            int cell_height) {
    const Offset offset = profile_offset(sheet, drawing);
    const auto cell_darkness = [](const GreyImage& image, int left, int top, int width,
                                  int height) {
        double sum = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height;
                sum +=
                    inside ? 255 - image.pixels[static_cast<std::size_t>(y) * image.width + x] : 0;
            }
        }
        return sum / (width * height);
    };
    std::vector<double> a;
    std::vector<double> b;
    for (int top = 0; top + cell_height <= sheet.height; top += cell_height) {
        for (int left = 0; left + cell_width <= sheet.width; left += cell_width) {
            a.push_back(cell_darkness(sheet, left, top, cell_width, cell_height));
            b.push_back(
                cell_darkness(drawing, left + offset.dx, top + offset.dy, cell_width, cell_height));
        }
    }
    const auto n = static_cast<double>(a.size());
    double mean_a = 0, mean_b = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        mean_a += a[i] / n;
        mean_b += b[i] / n;
    }
    double covariance = 0, variance_a = 0, variance_b = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        covariance += (a[i] - mean_a) * (b[i] - mean_b);
        variance_a += (a[i] - mean_a) * (a[i] - mean_a);
        variance_b += (b[i] - mean_b) * (b[i] - mean_b);
    }
    return variance_a > 0 && variance_b > 0 ? covariance / std::sqrt(variance_a * variance_b) : 0;
}

}  // namespace velmora::test
