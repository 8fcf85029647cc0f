#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/printer/printer_port.h"
#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"
#include "screen/toolkit.h"
#include "tests/support/console/memory_presenter.h"
#include "tests/support/recording_printer.h"
#include "tests/support/screen_golden.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {

// The receipt program on a memory screen, with its files in a temporary
// folder and the date fixed.
struct ReceiptHarness {
    ReceiptHarness();

    test::TempFolder folder;
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    RecordingPrinter printer;
    ReceiptState state;
    ReceiptContext context;
};

// Where the memory screen differs from a golden screen.
std::vector<std::string> golden_differences(const ScreenBuffer& cells, const GoldenScreen& golden);

}  // namespace velmora::test
