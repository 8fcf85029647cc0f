#include "journal/record.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "journal/sha256.h"

namespace velmora {
namespace {

struct KindKeys {
    RecordKind kind;
    std::string_view name;
    std::span<const std::string_view> keys;
};

// A receipt holds all it needs to be printed again as it was.
constexpr std::array<std::string_view, 22> receipt_keys = {
    "prev",  "kind",        "number",      "time",        "user",    "currency",   "gross",
    "rate",  "net",         "vat",         "payer",       "purpose", "date",       "place",
    "title", "letterhead1", "letterhead2", "letterhead3", "layout",  "tax_number", "small_business",
    "hash",
};
constexpr std::array<std::string_view, 23> cancellation_keys = {
    "prev",           "kind",  "number",      "cancels",     "time",        "user",    "currency",
    "gross",          "rate",  "net",         "vat",         "payer",       "purpose", "date",
    "place",          "title", "letterhead1", "letterhead2", "letterhead3", "layout",  "tax_number",
    "small_business", "hash",
};
constexpr std::array<std::string_view, 8> printed_keys = {
    "prev", "kind", "of", "time", "copies", "archive", "archive_sha256", "hash",
};
constexpr std::array<std::string_view, 6> void_keys = {
    "prev", "kind", "of", "time", "cause", "hash",
};

const std::array<KindKeys, 4> kinds = {{
    {RecordKind::receipt, "receipt", receipt_keys},
    {RecordKind::printed, "printed", printed_keys},
    {RecordKind::void_print, "void", void_keys},
    {RecordKind::cancellation, "cancellation", cancellation_keys},
}};

const KindKeys& keys_of(RecordKind kind) {
    return *std::find_if(kinds.begin(), kinds.end(),
                         [kind](const KindKeys& k) { return k.kind == kind; });
}

}  // namespace

std::string_view kind_name(RecordKind kind) { return keys_of(kind).name; }

Record::Record(RecordKind kind) : kind_(kind) {
    for (const std::string_view key : keys_of(kind).keys)
        members_.push_back({std::string(key), ""});
    set("kind", std::string(kind_name(kind)));
}

std::optional<Record> Record::parse(std::string_view line) {
    auto members = parse_json_object(line);
    if (!members || members->size() < 2 || (*members)[1].key != "kind") return std::nullopt;
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const KindKeys& k) {
        return k.name == (*members)[1].value;
    });
    if (kind == kinds.end() || members->size() != kind->keys.size()) return std::nullopt;
    for (std::size_t i = 0; i < members->size(); ++i) {
        if ((*members)[i].key != kind->keys[i]) return std::nullopt;
    }
    Record record(kind->kind);
    record.members_ = std::move(*members);
    return record;
}

const std::string& Record::get(std::string_view key) const {
    const auto member = std::find_if(members_.begin(), members_.end(),
                                     [key](const JsonMember& m) { return m.key == key; });
    if (member == members_.end()) {
        throw std::out_of_range("Journal: " + std::string(kind_name(kind_)) + " ohne " +
                                std::string(key));
    }
    return member->value;
}

std::string& Record::value_of(std::string_view key) { return const_cast<std::string&>(get(key)); }

void Record::set(std::string_view key, std::string value) { value_of(key) = std::move(value); }

std::string Record::computed_hash() const {
    return sha256_hex(json_object(std::span(members_).first(members_.size() - 1)));
}

void Record::seal(std::string_view prev) {
    set("prev", std::string(prev));
    set("hash", computed_hash());
}

std::string Record::line() const { return json_object(members_); }

}  // namespace velmora
