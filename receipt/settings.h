#pragma once

#include <string>
#include <vector>

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// Creates the settings file with its defaults when it is missing, then puts
// its five lines into the issuer lines, the title and the place.
// FileError when it cannot be created or read or has fewer than five lines.
void load_settings(ReceiptState& state, const ReceiptContext& context);

// Rewrites the settings file from the five fields. FileError on failure.
void save_settings(const ReceiptState& state, const ReceiptContext& context);

// The five lines save_settings writes, and the same write of lines kept.
std::vector<std::string> settings_lines(const ReceiptState& state);
void save_settings_lines(const std::vector<std::string>& lines, const ReceiptContext& context);

}  // namespace velmora
