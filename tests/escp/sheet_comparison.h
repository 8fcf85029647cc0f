#pragma once

#include "escp/render.h"

#include <filesystem>

namespace velmora::test {

// A PBM (P4) or PGM (P5) file as grey levels, 0 black to 255 white.
GreyImage read_pnm(const std::filesystem::path& file);

// How much of a sheet's black a drawing of it has, and the other way
// round: the share of the sheet's black dots with a black dot of the
// drawing within one dot, and the share of the drawing's black dots with
// one of the sheet's within one dot, after the whole-dot offset that fits
// best.
struct DotMatch {
    double sheet_drawn = 0;
    double drawing_on_sheet = 0;
    int dx = 0;
    int dy = 0;
};
DotMatch match_dots(const GreyImage& sheet, const GreyImage& drawing);

// The correlation of the darkness of the two pictures in cells of
// cell_width x cell_height dots (a tenth of an inch), at the offset that
// fits best.
double darkness_correlation(const GreyImage& sheet, const GreyImage& drawing, int cell_width,
                            int cell_height);

}  // namespace velmora::test
