// The versions of a record the history window restores, worked out from the record as it is and the
// entries newer than the chosen one, across deletions and adds of the same key; the entries read
// from the server's answer; their moments in local time.
#include "framework/history/RecordVersions.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <ctime>

namespace framework {
namespace {

using platform::Variant;

THistoryEntry Entry(char action, std::vector<THistoryField> fields) {
    THistoryEntry entry;
    entry.action = action;
    entry.fields = std::move(fields);
    return entry;
}

// "MR003=a MR004=b" of a version; "none" when the record did not exist.
std::string Shown(const std::optional<TRowValues>& row) {
    if (!row) return "none";
    std::string text;
    for (const auto& [column, value] : *row)
        text += (text.empty() ? "" : " ") + column + "=" + value.value_or("-");
    return text;
}

TEST(RecordVersionsTest, AVersionUndoesEveryNewerEntry) {
    // Newest first: changed MR003 b>c; deleted (MR003 b, MR004 x); added (MR003 a); changed MR004 x>y
    // while the key was added again; the row now: MR003 c, MR004 y.
    const std::vector<THistoryEntry> entries = {
        Entry('U', {{"MR003", "b", "c"}}),
        Entry('U', {{"MR004", "x", "y"}}),
        Entry('I', {{"MR003", std::nullopt, "b"}, {"MR004", std::nullopt, "x"}}),
        Entry('D', {{"MR003", "a", std::nullopt}, {"MR004", "w", std::nullopt}}),
        Entry('U', {{"MR003", "z", "a"}}),
        Entry('I', {{"MR003", std::nullopt, "z"}, {"MR004", std::nullopt, "w"}}),
    };
    const TRowValues now = {{"MR003", "c"}, {"MR004", "y"}, {"MR005", "r"}};
    const struct {
        size_t index;
        const char* version;
    } cases[] = {
        {0, "MR003=c MR004=y MR005=r"},  // the newest: the row as it is
        {1, "MR003=b MR004=y MR005=r"},
        {2, "MR003=b MR004=x MR005=r"},  // right after the key was added again
        {3, "none"},                     // the delete left no row
        {4, "MR003=a MR004=w"},          // the earlier life: its last values, nothing of now
        {5, "MR003=z MR004=w"},
        {6, "none"},  // no such entry
    };
    for (const auto& [index, version] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Shown(VersionAfter(entries, index, now)), version);
    }
}

TEST(RecordVersionsTest, EntriesAreReadFromTheServersAnswerAndAnythingElseGivesNone) {
    const Variant answer = Variant::ArrayOf(
        {Variant::ArrayOf({Variant(int64_t{7}), u"20240101120000000", u"QV", u"PTCI08", u"U", Variant::Null(),
                           Variant::ArrayOf({u"1", u"DLR"}),
                           Variant::ArrayOf({Variant::ArrayOf({u"mr003", u"经销商", Variant::Null()})})})});
    const auto entries = HistoryEntriesOf(answer);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 7);
    EXPECT_EQ(entries[0].action, 'U');
    EXPECT_EQ(entries[0].key, (std::vector<std::string>{"1", "DLR"}));
    EXPECT_FALSE(entries[0].outside.has_value());
    ASSERT_EQ(entries[0].fields.size(), 1u);
    EXPECT_EQ(entries[0].fields[0].name, "MR003");
    EXPECT_EQ(entries[0].fields[0].oldValue, std::optional<std::string>("\xBE\xAD\xCF\xFA\xC9\xCC"));  // GB
    EXPECT_FALSE(entries[0].fields[0].newValue.has_value());
    for (const Variant& other : {Variant(), Variant(u"text"), Variant::ArrayOf({Variant(1)})})
        EXPECT_TRUE(HistoryEntriesOf(other).empty());
}

TEST(RecordVersionsTest, MomentsShowInLocalTimeInTheCompanysDateStyle) {
    // The zone is read again when the test ends, after the variable is restored.
    struct ZoneReset {
        ~ZoneReset() { tzset(); }
    } reset;
    const testsupport::ScopedEnv zone("TZ", "Asia/Shanghai");
    tzset();
    EXPECT_EQ(LocalMomentText("20231231160000123", 1, "/"), "2024/01/01 00:00:00");
    EXPECT_EQ(LocalMomentText("20231231160000123", 3, "-"), "01-01-2024 00:00:00");
    EXPECT_EQ(LocalMomentText("garbage", 1, "/"), "garbage");
}

}  // namespace
}  // namespace framework
