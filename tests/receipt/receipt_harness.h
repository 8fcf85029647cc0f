#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/memory_presenter.h"
#include "platform/printer_port.h"
#include "receipt/receipt_state.h"
#include "screen/toolkit.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {

// Keeps what a print job sends.
class RecordingPrinter : public PrinterPort {
public:
    void send(std::string_view bytes) override { received += bytes; }
    void end_job() override { ++jobs; }

    std::string received;
    int jobs = 0;
};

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

// The screen as text: per row its characters in UTF-8, then its attributes
// through the legend (other attributes show as '?').
std::string dump_screen(const ScreenBuffer& cells, std::string_view legend_attrs,
                        std::string_view legend_chars);

}  // namespace velmora::test
