// Applying deltas to pvdMain: the FLAG match, refusals with their messages, maxErrors, rights.
#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/Refusals.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;
namespace wire = platform::wire;

class ApplyUpdatesTest : public ModuleFixture {
  protected:
    // The first refused entry of a result; callers check first that an error exists.
    static const Variant& FirstError(const Variant& result) { return result[wire::kResultErrors][0]; }
};

TEST_P(ApplyUpdatesTest, InsertsChangesAndDeletesAreAppliedTogether) {
    AddRow("1", "A01", "北京", 5);
    AddRow("1", "A02", "上海", 999);
    const Variant module = Connected();
    int errors = -1;
    // Insert, modify and delete go in one delta, with maxErrors 0, and errors receives the refusal
    // count.
    const Variant result = Apply(module,
                                 Delta({InsertEntry("1", "A03", u"广州"), ModifyEntry("1", "A01", u"天津", 5),
                                        DeleteEntry("1", "A02", 999)}),
                                 0, &errors);
    EXPECT_TRUE(Committed(result));
    EXPECT_EQ(errors, 0);
    // An inserted row starts at FLAG 1.
    EXPECT_EQ(Stored("1", "A03"), "广州/1");
    // A01 was stored with FLAG 5 and the modify matched it, so the save moved FLAG to 6.
    EXPECT_EQ(Stored("1", "A01"), "天津/6");
    EXPECT_EQ(Stored("1", "A02"), "<none>");
}

// A client may send only the columns it fills (the spreadsheet import's new rows): the others start
// empty, as the window's new record has them; the audit columns stay the server's.
TEST_P(ApplyUpdatesTest, ColumnsAnInsertLeavesOutStayNull) {
    ASSERT_TRUE(Committed(Apply(Connected(), Delta({InsertEntry("1", "A09", u"新")}), 0)));
    // COALESCE turns NULL into 'null' for the text columns. The numeric UDF51 needs a CASE so that
    // NULL and 0 are told apart.
    const auto rows = Texts(*company_,
                            "SELECT COALESCE(MR004, 'null'), COALESCE(UDF07, 'null'), "
                            "CASE WHEN UDF51 IS NULL THEN 'null' WHEN UDF51 = 0 THEN '0' ELSE 'other' END, "
                            "COALESCE(MODIFIER, 'null') FROM CMSMR WHERE MR002 = 'A09'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"null", "null", "null", "null"}));
}

TEST_P(ApplyUpdatesTest, FlagCountsSavesModuloOneThousand) {
    AddRow("1", "A01", "x", 999);
    const Variant module = Connected();
    // The stored FLAG of 999 matches, and the save wraps it to 0 rather than 1000.
    ASSERT_TRUE(Committed(Apply(module, Delta({ModifyEntry("1", "A01", u"y", 999)}), 0)));
    EXPECT_EQ(Stored("1", "A01"), "y/0");
    // The server moves FLAG on even when a client leaves it unchanged, so a later writer with the
    // old value cannot overwrite this save.
    const Variant unchanged =
        Variant::ArrayOf({0, Variant::ArrayOf({"1", "A01", u"y", 0.0}),
                          Variant::ArrayOf({Variant(), Variant(), u"z", Variant()}), Variant()});
    // The change array leaves FLAG null, meaning unchanged, yet the original FLAG 0 matched and
    // the stored FLAG still moved to 1.
    ASSERT_TRUE(Committed(Apply(module, Delta({unchanged}), 0)));
    EXPECT_EQ(Stored("1", "A01"), "z/1");
}

TEST_P(ApplyUpdatesTest, ARowChangedByAnotherUserIsRefusedAndKept) {
    AddRow("1", "A01", "北京", 5);
    const Variant mine = Connected();
    const Variant theirs = Connected();
    // The other connection saves first and moves FLAG from 5 to 6, so mine still carries an
    // original FLAG of 5 that no longer matches.
    ASSERT_TRUE(Committed(Apply(theirs, Delta({ModifyEntry("1", "A01", u"他们的", 5)}), 0)));

    int errors = 0;
    const Variant result = Apply(mine, Delta({ModifyEntry("1", "A01", u"我的", 5)}), 0, &errors);
    EXPECT_FALSE(Committed(result));
    EXPECT_EQ(errors, 1);
    const Variant& error = FirstError(result);
    EXPECT_EQ(error[wire::kErrorCode].AsInteger(), server::kRecordChanged);
    EXPECT_EQ(server::Utf8Of(error[wire::kErrorMessage]), "资料已被其他用户修改，请重新查询后再保存");
    // The context names the refused row by its key columns and values.
    EXPECT_EQ(server::Utf8Of(error[wire::kErrorContext]), "MR001=1, MR002=A01");
    // The path holds the refused entry's index within the delta: here the first and only entry.
    EXPECT_EQ(error[wire::kErrorPath][0].AsInteger(), 0);
    // The current values are the stored row after the other user's save, not the values this
    // client sent.
    const Variant& current = error[wire::kErrorCurrentValues];
    EXPECT_EQ(current[2].AsWideString(), u"他们的");
    EXPECT_EQ(current[3].AsFloat(), 6.0);
    EXPECT_EQ(Stored("1", "A01"), "他们的/6");

    // The same deletion is refused too, and now names the previous refusal.
    const Variant again = Apply(mine, Delta({DeleteEntry("1", "A01", 5)}), 0);
    // This is a separate call, yet its refusal carries the code of the earlier refusal of this row
    // on the same module.
    EXPECT_EQ(FirstError(again)[wire::kErrorPreviousCode].AsInteger(), server::kRecordChanged);
    // Neither refusal touched the row the other user saved.
    EXPECT_EQ(Stored("1", "A01"), "他们的/6");
}

// A duplicate key shows the row that holds it, as the server holds it, whether an insert or a change
// of the key ran into it.
TEST_P(ApplyUpdatesTest, ADuplicateKeyShowsTheStoredRow) {
    AddRow("1", "A01", "北京", 5);
    AddRow("1", "A02", "上海", 7);
    const Variant keyChanged =
        Variant::ArrayOf({0, Variant::ArrayOf({"1", "A02", u"上海", 7.0}),
                          Variant::ArrayOf({Variant(), u"A01", Variant(), Variant()}), Variant()});
    const Variant module = Connected();
    // Both the insert of A01 and the change of A02's key to A01 run into the stored A01. Each must
    // show A01's stored values 北京/5, not the values sent.
    for (const Variant& entry : {InsertEntry("1", "A01", u"x"), keyChanged}) {
        const Variant result = Apply(module, Delta({entry}), 0);
        ASSERT_EQ(ErrorCodes(result), std::vector<int>{server::kKeyViolation});
        const Variant& current = FirstError(result)[wire::kErrorCurrentValues];
        EXPECT_EQ(current[1].AsWideString(), u"A01");
        EXPECT_EQ(current[2].AsWideString(), u"北京");
        EXPECT_EQ(current[3].AsFloat(), 5.0);
    }
    // The refused key change left A02 as it was.
    EXPECT_EQ(Stored("1", "A02"), "上海/7");
}

TEST_P(ApplyUpdatesTest, RefusedEntriesCarryTheirReason) {
    AddRow("1", "A01", "北京", 1);
    // A modify entry whose fourth element carries detail changes; pvdMain refuses it as a whole.
    const Variant nested = Variant::ArrayOf({0, Variant::ArrayOf({"1", "A01", u"x", 1.0}),
                                             Variant::ArrayOf({Variant(), Variant(), u"y", 2.0}),
                                             Variant::ArrayOf({Variant::ArrayOf({3, Delta({})})})});
    // Each case gives a label, the entry, the expected code and the expected message.
    const std::tuple<const char*, Variant, int, std::string> cases[] = {
        {"duplicate key", InsertEntry("1", "A01", u"x"), server::kKeyViolation,
         "键值重复：已有相同键值的资料"},
        {"missing row", ModifyEntry("1", "A99", u"x", 1), server::kRecordNotFound,
         "资料不存在：可能已被其他用户删除"},
        {"missing row deleted", DeleteEntry("1", "A99", 1), server::kRecordNotFound,
         "资料不存在：可能已被其他用户删除"},
        {"too long", InsertEntry("1", "A06", u"一二三四五六七八九十一"), server::kValueTooLong,
         "栏位 MR003 的内容超过 10 个字节"},
        {"kind too long", InsertEntry("12", "A07", u"x"), server::kValueTooLong,
         "栏位 MR001 的内容超过 1 个字节"},
        {"not a number",
         Variant::ArrayOf({1, Variant(), Variant::ArrayOf({"1", "A08", u"x", u"abc"}), Variant()}),
         server::kInvalidValue, "栏位 FLAG 的值不正确：\"abc\" 不是数字"},
        {"nested", nested, server::kNestedNotSupported, "此资料不接受明细资料的更改"},
    };
    const Variant module = Connected();
    for (const auto& [what, entry, code, message] : cases) {
        // maxErrors -1 keeps every refusal without rolling back, so each case reports only its own
        // entry.
        const Variant result = Apply(module, Delta({entry}), -1);
        SCOPED_TRACE(what);
        ASSERT_EQ(ErrorCodes(result).size(), 1u);
        EXPECT_EQ(ErrorCodes(result)[0], code);
        EXPECT_EQ(server::Utf8Of(FirstError(result)[wire::kErrorMessage]), message);
    }
    // Every entry was refused, so only the row added first remains.
    EXPECT_EQ(Texts(*company_, "SELECT COUNT(*) FROM CMSMR")[0][0], "1");
}

TEST_P(ApplyUpdatesTest, NullInARequiredColumnIsRefusedByName) {
    // Variant::Null is an explicit null in the key column MR002, unlike the empty Variant() that
    // elsewhere marks a column as unchanged.
    const Variant entry =
        Variant::ArrayOf({1, Variant(), Variant::ArrayOf({"1", Variant::Null(), u"x", 1.0}), Variant()});
    const Variant result = Apply(Connected(), Delta({entry}), -1);
    ASSERT_EQ(ErrorCodes(result), std::vector<int>{server::kRequiredMissing});
    EXPECT_EQ(server::Utf8Of(FirstError(result)[wire::kErrorMessage]), "栏位 MR002 不可空白");
}

TEST_P(ApplyUpdatesTest, MoreRefusalsThanMaxErrorsRollEverythingBack) {
    AddRow("1", "A01", "北京", 1);
    const Variant module = Connected();
    const Variant delta = Delta({InsertEntry("1", "A02", u"新"), InsertEntry("1", "A01", u"重复"),
                                 ModifyEntry("1", "A01", u"改", 1), InsertEntry("1", "A01", u"又重复")});
    // The two inserts of A01 are refused, which is more than maxErrors 1. The whole delta is
    // rolled back, so the valid insert of A02 and the change of A01 are not kept.
    const Variant refused = Apply(module, delta, 1);
    EXPECT_FALSE(Committed(refused));
    // The modify of A01 with FLAG 1 matched inside the rolled-back attempt, so only the two key
    // violations are reported.
    EXPECT_EQ(ErrorCodes(refused), (std::vector<int>{server::kKeyViolation, server::kKeyViolation}));
    EXPECT_EQ(Stored("1", "A02"), "<none>");
    EXPECT_EQ(Stored("1", "A01"), "北京/1");

    // With -1 the same delta commits what it can: A02 is stored at 新/1 and A01 moves from FLAG 1
    // to 2, while both duplicates are still reported.
    const Variant kept = Apply(module, delta, -1);
    EXPECT_TRUE(Committed(kept));
    EXPECT_EQ(ErrorCodes(kept).size(), 2u);
    EXPECT_EQ(Stored("1", "A02"), "新/1");
    EXPECT_EQ(Stored("1", "A01"), "改/2");
}

TEST_P(ApplyUpdatesTest, AMalformedDeltaChangesNothing) {
    AddRow("1", "A01", "北京", 1);
    const Variant module = Connected();
    // Builds a delta that pairs the given column names with one valid insert, so a throw can come
    // only from the names.
    const auto withNames = [](Variant names) {
        return Variant::ArrayOf({std::move(names), Variant::ArrayOf({InsertEntry("1", "A02", u"x")})});
    };
    // The names include one holding a quote and SQL text, an unknown column, a name differing from
    // MR003 only in case, and a list without FLAG. The other deltas are a valid insert followed by
    // an entry of kind 7, and a plain string.
    const Variant deltas[] = {
        withNames(Variant::ArrayOf({u"MR001", u"MR002", u"MR003\" = 1; --", u"FLAG"})),
        withNames(Variant::ArrayOf({u"MR001", u"MR002", u"MR003", u"NOSUCH"})),
        withNames(Variant::ArrayOf({u"MR001", u"MR002", u"MR003", u"mr003"})),
        withNames(Variant::ArrayOf({u"MR001", u"MR002", u"MR003"})),  // no FLAG to match on
        Variant::ArrayOf(
            {Variant::ArrayOf({u"MR001", u"MR002", u"MR003", u"FLAG"}),
             Variant::ArrayOf({InsertEntry("1", "A02", u"x"), Variant::ArrayOf({7, Variant()})})}),
        Variant(u"not a delta"),
    };
    // A malformed delta throws instead of returning refusals.
    for (const Variant& delta : deltas) EXPECT_THROW(Apply(module, delta, -1), platform::EOleError);
    // Even the valid insert of A02 was not kept.
    EXPECT_EQ(Stored("1", "A02"), "<none>");
}

TEST_P(ApplyUpdatesTest, RightsDecideWhoMayAddChangeAndDelete) {
    AddRow("1", "OWN", "", 1, "OWNER", "G2");
    AddRow("1", "GRP", "", 1, "OTHER", "G3");
    AddRow("1", "OUT", "", 1, "OTHER", "G1");
    struct Case {
        const char* user;
        Variant entry;
        bool allowed;
    };
    // The outcomes show CLERK may change OUT but not delete GRP. OWNER may change GRP but not OUT,
    // and may delete OWN but not GRP.
    const Case cases[] = {
        {"VIEW", InsertEntry("1", "N01", u"x"), false}, {"VIEW", ModifyEntry("1", "OUT", u"x", 1), false},
        {"CLERK", InsertEntry("1", "N02", u"x"), true}, {"CLERK", ModifyEntry("1", "OUT", u"x", 1), true},
        {"CLERK", DeleteEntry("1", "GRP", 1), false},   {"OWNER", ModifyEntry("1", "GRP", u"x", 1), true},
        {"OWNER", DeleteEntry("1", "GRP", 1), false},   {"OWNER", ModifyEntry("1", "OUT", u"x", 1), false},
        {"OWNER", DeleteEntry("1", "OWN", 1), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each case runs on a fresh module connected as its user.
        const Variant result = Apply(Connected(c.user), Delta({c.entry}), -1);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.user);
        if (c.allowed) {
            EXPECT_TRUE(ErrorCodes(result).empty());
        } else {
            EXPECT_EQ(ErrorCodes(result), std::vector<int>{server::kNoRight});
        }
    }
    EXPECT_EQ(Stored("1", "N01"), "<none>");
    EXPECT_EQ(Stored("1", "OWN"), "<none>");
    // GRP was changed once, by OWNER, from FLAG 1 to 2; CLERK's deletion of it was refused.
    EXPECT_EQ(Stored("1", "GRP"), "x/2");
    const Variant none = NewModule();
    EXPECT_EQ(Connect(none, "PTCI08", "NONE", kCompanyId, kCompanyDb), 4);
    // A module whose Connect was refused gets an exception, not a list of refusals.
    EXPECT_THROW(Apply(none, Delta({InsertEntry("1", "N03", u"x")}), -1), platform::EOleError);
}

TEST_P(ApplyUpdatesTest, OtherProvidersAreReadOnly) {
    const Variant module = Connected();
    // Only pvdMain accepts deltas; these providers throw even on an empty one.
    for (const char16_t* provider : {u"pvdConSave", u"pvdColor"}) {
        std::vector<Variant> args = {provider, Delta({}), 0, 0};
        EXPECT_THROW(platform::OleCall(module, wire::kApplyUpdates, args), platform::EOleError);
    }
}

// A client whose connection broke before the answer sends the same save with its token again.
TEST_P(ApplyUpdatesTest, ASaveRepeatedWithItsTokenIsAnsweredAsBeforeAndNotAppliedAgain) {
    AddRow("1", "A01", "x", 5);
    const auto applyWithToken = [](const Variant& module, const Variant& delta, const char16_t* token,
                                   int& errors) {
        // args[3] is the error count, which the call writes back into the vector; the fifth
        // argument is the token.
        std::vector<Variant> args = {u"pvdMain", delta, 0, -1, token};
        Variant result = platform::OleCall(module, wire::kApplyUpdates, args);
        errors = args[3].AsInteger();
        return result;
    };
    const char16_t* token = u"0123456789abcdef0123456789abcdef";
    const Variant delta = Delta({ModifyEntry("1", "A01", u"y", 5), InsertEntry("1", "A02", u"new")});
    int errors = -1;
    ASSERT_TRUE(Committed(applyWithToken(Connected(), delta, token, errors)));
    EXPECT_EQ(errors, 0);
    // A new connection of the same client, as after a reconnect.
    errors = -1;
    // A second connection sends the same token and gets the stored answer. A01 stays at y/6 and
    // A02 is not inserted twice.
    EXPECT_TRUE(Committed(applyWithToken(Connected(), delta, token, errors)));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Stored("1", "A01"), "y/6");
    EXPECT_EQ(Stored("1", "A02"), "new/1");

    // A save that was refused and rolled back left no answer: sent again it is tried again.
    const char16_t* second = u"fedcba9876543210fedcba9876543210";
    // The original FLAG 5 no longer matches the stored 6, so the save is refused, rolled back and
    // leaves no stored answer.
    ASSERT_FALSE(
        Committed(applyWithToken(Connected(), Delta({ModifyEntry("1", "A01", u"z", 5)}), second, errors)));
    EXPECT_EQ(errors, 1);
    // Sent again with FLAG 6 under the same token, the save runs and moves A01 to z/7.
    EXPECT_TRUE(
        Committed(applyWithToken(Connected(), Delta({ModifyEntry("1", "A01", u"z", 6)}), second, errors)));
    EXPECT_EQ(Stored("1", "A01"), "z/7");

    // A token that does not have the token form is rejected with an exception.
    EXPECT_THROW(applyWithToken(Connected(), delta, u"not a token", errors), platform::EOleError);

    // The token is its user's in his company and program: anybody else sending it saves on his own
    // rights and learns nothing of the first save.
    const Variant insert = Delta({InsertEntry("1", "A03", u"viewer")});
    errors = -1;
    // VIEW's save with another user's token is judged on VIEW's rights and refused, with one
    // error.
    EXPECT_FALSE(Committed(applyWithToken(Connected("VIEW"), insert, token, errors)));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Stored("1", "A03"), "<none>");
    errors = -1;
    // CLERK may add, so his save under the same token runs as a new save instead of being answered
    // from the first one.
    ASSERT_TRUE(Committed(applyWithToken(Connected("CLERK"), insert, token, errors)));
    EXPECT_EQ(Stored("1", "A03"), "viewer/1") << "CLERK's save with U1's token was applied, not answered";
}

INSTANTIATE_TEST_SUITE_P(Backends, ApplyUpdatesTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
