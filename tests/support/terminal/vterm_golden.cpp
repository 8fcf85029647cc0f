/*
 * Compares an emulated screen with a golden one by handing the shared comparison a lambda that
 * reads back one cell as its character and PC attribute.
 */
#include "tests/support/terminal/vterm_golden.h"

#include "tests/support/terminal/pc_colors.h"

namespace velmora::harness {

std::vector<std::string> golden_differences(const VtermScreen& screen, const GoldenScreen& golden,
                                            size_t max) {
    return test::golden_differences(
        screen.rows(), screen.cols(),
        [&](int row, int col) {
            return test::ShownCell{screen.char_at(row, col), pc_attribute(screen, row, col)};
        },
        golden, max);
}

}  // namespace velmora::harness
