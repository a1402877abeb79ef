// Saved query schemes: pvdConSave and the calls that change schemes, always the connected user's.
#include "server/module/SchemeProvider.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;
namespace wire = platform::wire;

class SchemeProviderTest : public ModuleFixture {
  protected:
    // Builds the array InsertConTable takes: scheme name, creator, a date text, program, a fixed
    // condition text, 0, and the replace flag. Replace must be set to overwrite a name already
    // saved, as the second test shows.
    static Variant Scheme(const char16_t* name, const char* user, const char* program = "PTCI08",
                          bool replace = false) {
        return Variant::ArrayOf({name, user, "20240209", program, u"500\x07", 0, replace});
    }

    /// NCONDITION of every row pvdConSave serves.
    static std::vector<std::string> Served(const Variant& module) {
        // Asks pvdConSave for its records with metadata and the reset flag, once per call, and
        // keeps only the packet's rows.
        std::vector<Variant> args = {u"pvdConSave", -1, 0, wire::kWithMetaData | wire::kReset};
        const Variant rows = OleCall(module, wire::kGetRecords, args)[wire::kPacketRows];
        std::vector<std::string> names;
        // The rows array is walked from LowBound to HighBound inclusive; column 0 of each row is
        // the scheme name, turned into UTF-8 so it compares with the narrow literals.
        for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) names.push_back(server::Utf8Of(rows[i][0]));
        return names;
    }
};

TEST_P(SchemeProviderTest, TheProviderServesTheUsersSchemesOfTheLoadedProgram) {
    const Variant mine = Connected("U1");
    const Variant theirs = Connected("CLERK");
    EXPECT_EQ(OleCall(mine, "InsertConTable", {Scheme(u"方案一", "U1")}).AsString(), "");
    EXPECT_EQ(OleCall(mine, "InsertConTable", {Scheme(u"其他作业", "U1", "PTCI09")}).AsString(), "");
    EXPECT_EQ(OleCall(theirs, "InsertConTable", {Scheme(u"别人的", "CLERK")}).AsString(), "");

    // Before any LoadTable the provider serves U1's PTCI08 schemes only, the program Scheme
    // defaults to; PTCI09's scheme and CLERK's are left out.
    EXPECT_EQ(Served(mine), std::vector<std::string>{"方案一"});
    OleCall(mine, "LoadTable", {Variant::ArrayOf({"U1", "PTCI09"})});
    EXPECT_EQ(Served(mine), std::vector<std::string>{"其他作业"});
    // LoadTable naming another user throws, and the earlier choice of PTCI09 stays in force.
    EXPECT_THROW(OleCall(mine, "LoadTable", {Variant::ArrayOf({"CLERK", "PTCI08"})}), platform::EOleError);
    EXPECT_EQ(Served(mine), std::vector<std::string>{"其他作业"});

    // No condition runs on every user's schemes: one would tell what the others' rows hold even
    // though only the user's own come back. An order is still his to choose.
    for (const char16_t* condition :
         {u"CREATOR = 'CLERK'",
          u"EXISTS (SELECT 1 FROM DOCUS D WHERE D.CREATOR = 'CLERK' AND D.VCONDITION LIKE 'x%')"})
        EXPECT_THROW(OleCall(mine, wire::kDataRequest, {u"pvdConSave", Variant::ArrayOf({condition, u""})}),
                     platform::EOleError);
    // The refused conditions leave the served set as it was.
    EXPECT_EQ(Served(mine), std::vector<std::string>{"其他作业"});
    // An empty condition with only an order is accepted and still yields just the user's own row.
    OleCall(mine, wire::kDataRequest, {u"pvdConSave", Variant::ArrayOf({u"", u"NCONDITION DESC"})});
    EXPECT_EQ(Served(mine), std::vector<std::string>{"其他作业"});
}

TEST_P(SchemeProviderTest, SchemesAreReplacedDeletedAndRenamed) {
    const Variant module = Connected("U1");
    ASSERT_EQ(OleCall(module, "InsertConTable", {Scheme(u"A", "U1")}).AsString(), "");
    // A second insert of the same key without replace returns a non-empty message instead of
    // throwing; with replace set it succeeds.
    EXPECT_NE(OleCall(module, "InsertConTable", {Scheme(u"A", "U1")}).AsString(), "");
    EXPECT_EQ(OleCall(module, "InsertConTable", {Scheme(u"A", "U1", "PTCI08", true)}).AsString(), "");

    std::vector<Variant> rename = {Variant::ArrayOf({"A", "U1", "PTCI08"}),
                                   Variant::ArrayOf({"B", "U1", "PTCI08"})};
    // ChangeConName takes the old key (name, user, program) first and the new key second.
    EXPECT_EQ(OleCall(module, "ChangeConName", rename).AsString(), "");
    EXPECT_EQ(Served(module), std::vector<std::string>{"B"});
    // After the rename no scheme A exists, so deleting it returns a message.
    EXPECT_NE(OleCall(module, "DeleteConTable", {Variant::ArrayOf({"A", "U1", "PTCI08"})}).AsString(), "");
    EXPECT_EQ(OleCall(module, "DeleteConTable", {Variant::ArrayOf({"B", "U1", "PTCI08"})}).AsString(), "");
    EXPECT_TRUE(Served(module).empty());
}

TEST_P(SchemeProviderTest, ASchemeSavedWhileTheMainListIsOpenIsServed) {
    for (const char* code : {"A1", "A2", "A3"}) AddRow("1", code);
    const Variant module = Connected("U1");
    // The main provider's first packet leaves its read position open in the middle of the table.
    std::vector<Variant> firstPacket = {u"pvdMain", 1, 0, wire::kWithMetaData | wire::kReset};
    // Count 1 on a table of three rows leaves pvdMain part-way through its read when the scheme
    // calls follow.
    OleCall(module, wire::kGetRecords, firstPacket);
    const Variant owner = Variant::ArrayOf({"U1", "PTCI08"});
    OleCall(module, "LoadTable", {owner});
    EXPECT_TRUE(Served(module).empty());
    ASSERT_EQ(OleCall(module, "InsertConTable", {Scheme(u"A", "U1")}).AsString(), "");
    // A second LoadTable must see the scheme inserted after the first one, though pvdMain's read
    // is still open.
    OleCall(module, "LoadTable", {owner});
    EXPECT_EQ(Served(module), std::vector<std::string>{"A"});
}

TEST_P(SchemeProviderTest, NoCallTouchesAnotherUsersSchemes) {
    const Variant theirs = Connected("CLERK");
    ASSERT_EQ(OleCall(theirs, "InsertConTable", {Scheme(u"A", "CLERK")}).AsString(), "");
    const Variant mine = Connected("U1");
    // Acting on another user's key throws rather than returning a message, unlike a failed insert
    // of one's own.
    EXPECT_THROW(OleCall(mine, "InsertConTable", {Scheme(u"B", "CLERK")}), platform::EOleError);
    EXPECT_THROW(OleCall(mine, "DeleteConTable", {Variant::ArrayOf({"A", "CLERK", "PTCI08"})}),
                 platform::EOleError);
    std::vector<Variant> takeOver = {Variant::ArrayOf({"A", "CLERK", "PTCI08"}),
                                     Variant::ArrayOf({"A", "U1", "PTCI08"})};
    EXPECT_THROW(OleCall(mine, "ChangeConName", takeOver), platform::EOleError);
    // After the three refused calls, CLERK's scheme A is still served to CLERK unchanged.
    EXPECT_EQ(Served(theirs), std::vector<std::string>{"A"});
}

// Every test in the suite runs once for each backend AllBackends lists.
INSTANTIATE_TEST_SUITE_P(Backends, SchemeProviderTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
