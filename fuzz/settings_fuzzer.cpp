// The text line reader and the settings file on any bytes: the reader gives
// exactly the lines the file holds; load_settings either fills the five
// fields with the first five lines, each cut to its field, or fails with a FileError, and what
// save_settings writes loads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_error.h"
#include "common/text_line_file.h"
#include "fuzz/fuzz_support.h"
#include "receipt/main_screen_layout.h"
#include "receipt/settings.h"
#include "tests/support/console/memory_presenter.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace velmora;
using fuzz::check;

constexpr Field settings_fields[] = {issuer_line1, issuer_line2, issuer_line3, receipt_title,
                                     place};

void check_cursor(std::string_view bytes, const std::vector<std::string>& expected) {
    TextLineCursor cursor(bytes);
    std::size_t count = 0;
    while (!cursor.at_end()) {
        const std::string_view line = cursor.next_line();
        check(count < expected.size(), "no more lines than the file holds");
        check(line == expected[count], "each line as the file holds it");
        check(line.empty() || (line.data() >= bytes.data() &&
                               line.data() + line.size() <= bytes.data() + bytes.size()),
              "a line is a view into the bytes");
        ++count;
    }
    check(count == expected.size(), "every line of the file is read");
}

// Loads the settings file; false when it fails as a file error.
bool load(ReceiptState& state, const ReceiptContext& context) {
    try {
        load_settings(state, context);
        return true;
    } catch (const FileError& error) {
        check(error.file() == context.settings_file, "the error names the settings file");
        check(std::string_view(error.what()).size() > 0, "the error says why");
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = fuzz::expected_lines(bytes);
    check_cursor(bytes, expected);

    MemoryPresenter presenter;
    Console console(presenter);
    Toolkit toolkit(console);
    fuzz::NullPrinter printer;
    ReceiptContext context{toolkit, printer};
    context.settings_file = fuzz::scratch_dir() / "quittung.dat";
    test::write_bytes(context.settings_file, bytes);

    ReceiptState state;
    const bool loaded = load(state, context);
    check(loaded == (expected.size() >= 5), "five lines load, fewer fail");
    check(test::read_bytes(context.settings_file) == bytes, "loading writes nothing");
    if (!loaded) return 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t width = main_screen::fields[settings_fields[i] - 1].mask.size();
        check(state.field(settings_fields[i]) == expected[i].substr(0, width),
              "of line i what its field shows goes into the field");
    }

    // What is saved is five lines that read back as the same texts.
    save_settings(state, context);
    ReceiptState again;
    check(load(again, context), "saved settings load");
    for (const Field f : settings_fields) {
        check(again.field(f) == state.field(f), "a saved text reads back unchanged");
    }
    std::string written;
    for (const Field f : settings_fields) written += state.field(f) + "\r\n";
    check(test::read_bytes(context.settings_file) == written, "five lines, each with CR LF");
    return 0;
}
