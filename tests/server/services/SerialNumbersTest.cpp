/*
 * Checks server::QueryMaxSeq, which returns the next serial for a table's last key column. It
 * takes values for the other key columns and an optional date prefix. Codes that are not all
 * digits are skipped. When the largest serial is all nines there is no next one, and the answer is
 * nullopt. Columns, dates or arguments that do not fit the table are refused.
 */
#include "server/services/SerialNumbers.h"

#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;

class SerialNumbersTest : public ServerFixture {
  protected:
    SerialNumbersTest() {
        for (const auto& [kind, code] :
             {std::pair{"1", "000001"}, std::pair{"1", "000007"}, std::pair{"1", "00009X"},
              std::pair{"1", "ABC"}, std::pair{"2", "999999"}, std::pair{"4", "202401"},
              std::pair{"4", "202402"}, std::pair{"4", "202301"}})
            Write(*company_, "INSERT INTO CMSMR (MR001, MR002) VALUES (?, ?)", {kind, code});
    }

    // The key array holds the kind, then a null for the serial column being counted.
    std::optional<std::string> Next(const char* kind, const char* date = "",
                                    const char* keys = "MR001,MR002") {
        return server::QueryMaxSeq(*company_, "CMSMR", keys, Variant::ArrayOf({kind, Variant()}), date,
                                   kCompanyDb);
    }
};

TEST_P(SerialNumbersTest, OneMoreThanTheLargestSerialOfTheKey) {
    // The serial keeps its six-digit width, so 000007 plus one gives 000008. With a four-digit
    // date prefix, only serials starting with it count. A prefix with none starts at that prefix
    // followed by 01. An empty date counts every serial of the kind, so 202402 is the largest and
    // the next is 202403.
    const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
        {"1", "", "000008"},      // 00009X and ABC are no serials
        {"3", "", "000001"},      // none yet
        {"2", "", std::nullopt},  // 999999 was the last one
        {"4", "2024", "202403"},  // the date's own serials
        {"4", "2025", "202501"}, {"4", "", "202403"},
    };
    for (const auto& [kind, date, expected] : cases)
        EXPECT_EQ(Next(kind, date), expected) << kind << " " << date;
}

TEST_P(SerialNumbersTest, ASingleKeyFieldCountsTheWholeTable) {
    // With one key field the whole table counts. Among the numeric MR002 values, only 202301
    // starts with the prefix, so the next serial is 202302. The $$ prefix on the table name is
    // accepted.
    EXPECT_EQ(
        server::QueryMaxSeq(*company_, "$$CMSMR", "MR002", Variant::ArrayOf({Variant()}), "2023", kCompanyDb),
        "202302");
}

TEST_P(SerialNumbersTest, RequestsOutsideTheTablesColumnsAreRefused) {
    // Refused: an unknown column, a column outside the key, a date containing letters, a
    // seven-character date, and extra text after the keys. A key argument that is not an array is
    // refused too.
    const std::tuple<const char*, const char*> cases[] = {
        {"MR001,MR099", ""},
        {"MR001,FLAG", ""},
        {"MR001,MR002", "20a4"},
        {"MR001,MR002", "2024010"},
        {"MR001,MR002;DROP TABLE CMSMR", ""},
    };
    for (const auto& [keys, date] : cases)
        EXPECT_THROW(Next("1", date, keys), server::ERequestRefused) << keys << date;
    EXPECT_THROW(server::QueryMaxSeq(*company_, "CMSMR", "MR001,MR002", Variant("1"), "", kCompanyDb),
                 server::ERequestRefused);
}

INSTANTIATE_TEST_SUITE_P(Backends, SerialNumbersTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
