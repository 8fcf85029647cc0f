#include "receipt/book_settings.h"

#include <algorithm>
#include <stdexcept>

#include "common/cp437.h"
#include "journal/receipt_number.h"

namespace velmora {
namespace {

// Longest tax number printed: the paper's line has room for it.
constexpr std::size_t longest_tax_number = 30;

bool yes_or_no(std::string_view value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    throw std::invalid_argument("erlaubt sind yes und no");
}

std::string series_prefix(std::string_view value) {
    if (!is_series_prefix(value)) {
        throw std::invalid_argument("erlaubt sind 1 bis 8 Buchstaben A bis Z und Ziffern");
    }
    return std::string(value);
}

std::string tax_number(std::string_view value) {
    const std::string cp437 = utf8_to_cp437(value);
    const bool printable = std::all_of(cp437.begin(), cp437.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    });
    if (cp437.size() > longest_tax_number || cp437_to_utf8(cp437) != value || !printable) {
        throw std::invalid_argument("erlaubt sind bis zu 30 druckbare Zeichen");
    }
    return cp437;
}

}  // namespace

BookSettings book_settings_from(const Configuration& configuration) {
    BookSettings books;
    books.numbering = configuration.get(numbering_key, yes_or_no).value_or(false);
    books.series_prefix = configuration.get(series_prefix_key, series_prefix).value_or("");
    books.small_business = configuration.get(small_business_key, yes_or_no).value_or(false);
    books.tax_number = configuration.get(tax_number_key, tax_number).value_or("");
    return books;
}

}  // namespace velmora
