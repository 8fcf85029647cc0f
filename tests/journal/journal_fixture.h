#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "journal/record.h"

namespace velmora::test {

// A receipt record as the print command makes it, with these values.
Record receipt_record(const std::string& number, const std::string& gross,
                      const std::string& payer = "Familie Müller");
Record printed_record(const std::string& of, const std::string& archive = "",
                      const std::string& archive_sha256 = "");

// Records sealed into a chain, as the journal's lines.
std::vector<std::string> chained(std::vector<Record> records);

}  // namespace velmora::test
