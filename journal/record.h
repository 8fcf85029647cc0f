#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "journal/json_object.h"

namespace velmora {

// What a journal record says happened.
enum class RecordKind {
    receipt,       // a receipt about to be printed, with all it prints
    printed,       // its copies went out
    void_print,    // its print failed before any copy went out
    cancellation,  // a receipt that cancels an earlier one
};

// The `prev` of the first record.
inline constexpr std::string_view chain_start =
    "0000000000000000000000000000000000000000000000000000000000000000";

// One line of the journal: the members of its kind in their fixed order,
// `prev` first and `hash` last, every value a string. The hash is SHA-256
// of the record's JSON without the `hash` member, so it covers `prev` and
// with it every record before.
class Record {
public:
    // Every member of the kind, empty but `kind`.
    explicit Record(RecordKind kind);

    // The record a journal line holds: its kind's members in their order,
    // in the form we write, else nothing. Says nothing about the hash.
    static std::optional<Record> parse(std::string_view line);

    RecordKind kind() const noexcept { return kind_; }
    // A receipt or a cancellation: a paper with its own number.
    bool is_receipt() const noexcept {
        return kind_ == RecordKind::receipt || kind_ == RecordKind::cancellation;
    }
    // The member's value; std::out_of_range for a key the kind lacks.
    const std::string& get(std::string_view key) const;
    void set(std::string_view key, std::string value);

    // The hash its content gives.
    std::string computed_hash() const;
    // Chains the record to the one before and fills in its hash.
    void seal(std::string_view prev);
    // The journal line, without its line end.
    std::string line() const;

private:
    std::string& value_of(std::string_view key);

    RecordKind kind_;
    std::vector<JsonMember> members_;
};

// How many hex digits of its record's hash a paper carries as its check
// code, and that code.
inline constexpr std::size_t check_code_digits = 16;
inline std::string check_code_of(std::string_view hash) {
    return std::string(hash.substr(0, check_code_digits));
}

// The value of `kind` for each kind.
std::string_view kind_name(RecordKind kind);

}  // namespace velmora
