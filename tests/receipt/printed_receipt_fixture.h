#pragma once

#include <string>

#include "receipt/receipt_state.h"

namespace velmora::test {

// A receipt with every field at its full mask width, umlauts included.
void fill_fixture_receipt(ReceiptState& state);

// One copy of the fixture receipt as the layout tables give it, in CP437.
std::string expected_fixture_receipt_a();
std::string expected_fixture_receipt_b();

}  // namespace velmora::test
