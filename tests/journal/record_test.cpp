// The journal's one form of a record: fixed key order, no blanks, its hash
// over everything but the hash, and nothing else read as a record.
#include <gtest/gtest.h>

#include "journal/json_object.h"
#include "journal/record.h"
#include "journal/sha256.h"
#include "tests/journal/journal_fixture.h"

namespace velmora {
namespace {

TEST(Sha256, GivesTheKnownDigests) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(JsonObject, WritesTheOneFormAndReadsItBack) {
    const std::vector<JsonMember> members = {{"payer", "Ä \"Zitat\" \\ \x01 Ende"},
                                             {"gross", "484.79"}};
    const std::string line = json_object(members);
    EXPECT_EQ(line, "{\"payer\":\"Ä \\\"Zitat\\\" \\\\ \\u0001 Ende\",\"gross\":\"484.79\"}");
    EXPECT_EQ(parse_json_object(line), members);
}

TEST(JsonObject, RefusesEveryOtherForm) {
    for (const char* line : {
             "{\"a\": \"1\"}",       // a blank
             "{\"a\":\"1\"} ",       // a blank after
             "{\"a\":1}",            // a number
             "{\"a\":\"\\n\"}",      // an escape we do not write
             "{\"a\":\"\\u0041\"}",  // a character we write as it is
             "{\"a\":\"1\",}",       // a comma too many
             "{\"a\":\"1\"",         // cut short
             "[\"a\"]",
         }) {
        EXPECT_FALSE(parse_json_object(line)) << line;
    }
}

TEST(Record, PutsPrevFirstAndTheHashOverTheRestLast) {
    Record r(RecordKind::void_print);
    r.set("of", "2027-00001");
    r.set("time", "2027-03-07T10:15:00+01:00");
    r.set("cause", "Drucker: kein Papier");
    r.seal(chain_start);
    const std::string unhashed = "{\"prev\":\"" + std::string(chain_start) +
                                 "\",\"kind\":\"void\",\"of\":\"2027-00001\",\"time\":\"2027-03-"
                                 "07T10:15:00+01:00\",\"cause\":\"Drucker: kein Papier\"}";
    EXPECT_EQ(r.get("hash"), sha256_hex(unhashed));
    EXPECT_EQ(r.line(),
              unhashed.substr(0, unhashed.size() - 1) + ",\"hash\":\"" + r.get("hash") + "\"}");
    const auto read = Record::parse(r.line());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->line(), r.line());
    EXPECT_EQ(read->kind(), RecordKind::void_print);
}

TEST(Record, ReadsNoLineWhoseKeysAreNotItsKindsInOrder) {
    const std::string line = test::chained({test::receipt_record("2027-00001", "484.79")})[0];
    std::string swapped = line;
    swapped.replace(swapped.find("\"user\""), 6, "\"usr\"");
    EXPECT_FALSE(Record::parse(swapped));
    std::string unknown_kind = line;
    unknown_kind.replace(unknown_kind.find("\"receipt\""), 9, "\"receipx\"");
    EXPECT_FALSE(Record::parse(unknown_kind));
    EXPECT_TRUE(Record::parse(line));
}

}  // namespace
}  // namespace velmora
