// Deltas a modified client could send: each is refused with its reason and stores nothing, or is
// stored only as the server's rules make it (audit columns stamped, codes normalised).
#include "platform/db/ProviderProtocol.h"
#include "server/module/Refusals.h"
#include "server/services/ServerInfo.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace servertest {
namespace {

using platform::Variant;
namespace wire = platform::wire;

// The columns of a delta with the audit columns, as the job's client dataset sends them.
constexpr const char16_t* kColumns[] = {u"MR001",     u"MR002",       u"MR003",    u"COMPANY",   u"CREATOR",
                                        u"USR_GROUP", u"CREATE_DATE", u"MODIFIER", u"MODI_DATE", u"FLAG"};
enum Column { kKind, kCode, kName, kCompany, kCreator, kGroup, kCreateDate, kModifier, kModiDate, kFlag };

using Values = std::vector<Variant>;

// Builds a full row in kColumns order: the given kind, code and FLAG, a fixed name, company QV01,
// creator U1, group G1 and a creation date, with MODIFIER and MODI_DATE left empty.
Values Row(const Variant& kind, const Variant& code, double flag = 1) {
    return {kind, code, u"名", u"QV01", u"U1", u"G1", u"20240101", Variant(), Variant(), flag};
}

// Ten empty values, one per column. In a modify entry's changed values, an empty slot is a column
// the client did not touch, as ModifyEntry also sends for the key columns.
Values Unchanged() {
    return Values(std::size(kColumns));
}

// Same [fieldNames, entries] shape as the fixture's Delta, but naming all ten columns so that
// entries can carry the audit columns a modified client might forge.
Variant AuditDelta(std::vector<Variant> entries) {
    std::vector<Variant> names(std::begin(kColumns), std::end(kColumns));
    return Variant::ArrayOf({Variant::ArrayOf(std::move(names)), Variant::ArrayOf(std::move(entries))});
}

// Entries have four slots [action, old values, new values, empty]. The action is 1 for insert, 0
// for modify and 2 for delete, matching the fixture's InsertEntry, ModifyEntry and DeleteEntry.
Variant Insert(Values values) {
    return Variant::ArrayOf({1, Variant(), Variant::ArrayOf(std::move(values)), Variant()});
}

Variant Modify(Values old, Values changed) {
    return Variant::ArrayOf(
        {0, Variant::ArrayOf(std::move(old)), Variant::ArrayOf(std::move(changed)), Variant()});
}

Variant Delete(Values old) {
    return Variant::ArrayOf({2, Variant::ArrayOf(std::move(old)), Variant(), Variant()});
}

// Takes the values by value and returns the copy with one slot replaced. Nested calls such as
// With(With(...)) therefore replace several columns without touching the caller's row.
Values With(Values values, Column column, Variant value) {
    values[column] = std::move(value);
    return values;
}

class HostileDeltaTest : public ModuleFixture {
  protected:
    // Seeds the two rows the cases read. DIR is created by U1 in group G1 with FLAG 5. GRP is
    // created by OTHER in group G3 with FLAG 7, a group under G2 in the fixture's group chain.
    HostileDeltaTest() {
        AddRow("1", "DIR", "直销", 5, "U1", "G1");
        AddRow("1", "GRP", "组", 7, "OTHER", "G3");
    }

    // Every column of every CMSMR row as text, in key order. Comparing two results shows whether
    // any write at all reached the table.
    std::vector<std::vector<std::string>> Table() {
        return Texts(
            *company_,
            "SELECT MR001, MR002, MR003, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, MODIFIER, MODI_DATE, "
            "FLAG FROM CMSMR ORDER BY MR001, MR002");
    }

    // The message of the first error in an apply result, converted to UTF-8 for comparison with
    // the expected text.
    static std::string Message(const Variant& result) {
        return server::Utf8Of(result[wire::kResultErrors][0][wire::kErrorMessage]);
    }
};

TEST_P(HostileDeltaTest, WhatTheTableCannotHoldIsRefusedAndNothingIsStored) {
    const double infinity = std::numeric_limits<double>::infinity();
    // The DIR row as a client would have read it, with FLAG 5 equal to the stored one. Modify and
    // delete cases therefore pass the FLAG comparison unless a case alters the read FLAG itself.
    const Values dir = Row("1", "DIR", 5);
    struct Case {
        const char* what;
        Variant entry;
        int code;
        std::string message;
    };
    // Blanks, an empty code and U+3000 all count as missing. The length limit counts bytes, so
    // four CJK characters exceed 6 although eleven ASCII letters are also refused. " DIR " and
    // "ＤＩＲ" collide with DIR only because the code is trimmed and narrowed before the key check.
    // FLAG is range-checked on the read value, a delete's old value, an insert and a saved value.
    const Case cases[] = {
        {"blank code", Insert(Row("1", u"   ")), server::kRequiredMissing, "栏位 MR002 不可空白"},
        {"empty code", Insert(Row("1", u"")), server::kRequiredMissing, "栏位 MR002 不可空白"},
        {"full-width blank code", Insert(Row("1", u"\u3000")), server::kRequiredMissing,
         "栏位 MR002 不可空白"},
        {"code too long", Insert(Row("1", u"TOOLONGCODE")), server::kValueTooLong,
         "栏位 MR002 的内容超过 6 个字节"},
        {"code too long in bytes", Insert(Row("1", u"分类代码")), server::kValueTooLong,
         "栏位 MR002 的内容超过 6 个字节"},
        {"no such kind", Insert(Row("G", u"N01")), server::kInvalidValue,
         "栏位 MR001 的值不正确：\"G\" 不在可用的值 1, 2, 3, 4, 5, 6, 7, 8, 9, A, B, C, D, E, F 之中"},
        {"kind changed to none", Modify(dir, With(Unchanged(), kKind, u"0")), server::kInvalidValue,
         "栏位 MR001 的值不正确：\"0\" 不在可用的值 1, 2, 3, 4, 5, 6, 7, 8, 9, A, B, C, D, E, F 之中"},
        {"the same code with blanks", Insert(Row("1", u" DIR ")), server::kKeyViolation,
         "键值重复：已有相同键值的资料"},
        {"the same code in full width", Insert(Row("1", u"ＤＩＲ")), server::kKeyViolation,
         "键值重复：已有相同键值的资料"},
        {"creator taken over", Modify(dir, With(Unchanged(), kCreator, u"CLERK")), server::kServerKept,
         "栏位 CREATOR 由系统维护，不可更改"},
        {"company moved", Modify(dir, With(Unchanged(), kCompany, u"QV02")), server::kServerKept,
         "栏位 COMPANY 由系统维护，不可更改"},
        {"group moved", Modify(dir, With(Unchanged(), kGroup, u"G3")), server::kServerKept,
         "栏位 USR_GROUP 由系统维护，不可更改"},
        {"creation dated back", Modify(dir, With(Unchanged(), kCreateDate, u"19990101")), server::kServerKept,
         "栏位 CREATE_DATE 由系统维护，不可更改"},
        {"read FLAG beyond range", Modify(With(dir, kFlag, 1e300), With(Unchanged(), kName, u"x")),
         server::kInvalidValue, "栏位 FLAG 的值不正确：1E300 超出 -999 至 999 的范围"},
        {"FLAG not finite", Delete(With(dir, kFlag, infinity)), server::kInvalidValue,
         "栏位 FLAG 的值不正确：INF 超出 -999 至 999 的范围"},
        {"new FLAG beyond range", Insert(With(Row("1", u"N01"), kFlag, -1e20)), server::kInvalidValue,
         "栏位 FLAG 的值不正确：-1E20 超出 -999 至 999 的范围"},
        {"saved FLAG beyond range", Modify(dir, With(Unchanged(), kFlag, 1000.0)), server::kInvalidValue,
         "栏位 FLAG 的值不正确：1000 超出 -999 至 999 的范围"},
    };
    // Taken once before all cases. A case that stored anything would also make every later case's
    // comparison fail.
    const auto before = Table();
    const Variant module = Connected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int errors = 0;
        // maxErrors 0 tolerates no refusal, so any error must leave the apply uncommitted.
        const Variant result = Apply(module, AuditDelta({c.entry}), 0, &errors);
        EXPECT_FALSE(Committed(result));
        // ASSERT inside the loop ends the whole test at the first case whose codes differ, so its
        // message is not compared.
        ASSERT_EQ(ErrorCodes(result), std::vector<int>{c.code});
        EXPECT_EQ(Message(result), c.message);
        EXPECT_EQ(Table(), before);
    }
}

// A user who may change the rows of others but delete only his own cannot make a row his own, so
// the delete stays refused.
TEST_P(HostileDeltaTest, AUserCannotTakeOverARowToDeleteIt) {
    // OWNER is in G2 and has rights by creator. GRP belongs to G3, so for OWNER it is a row of its
    // groups: changeable but not deletable.
    const Variant owner = Connected("OWNER");
    // GRP as read, with FLAG 7 as seeded. The company, creation date and modifier columns are
    // empty, so only CREATOR and USR_GROUP are compared with the stored row.
    const Values grp = {u"1",  u"GRP",    u"组",     Variant(), u"OTHER",
                        u"G3", Variant(), Variant(), Variant(), 7.0};
    // The name change travels in the same entry as the CREATOR change. The whole entry is refused
    // for the server-kept column, so the name is not saved either.
    const Variant takeover = Apply(
        owner, AuditDelta({Modify(grp, With(With(Unchanged(), kCreator, u"OWNER"), kName, u"我的"))}), 0);
    EXPECT_EQ(ErrorCodes(takeover), std::vector<int>{server::kServerKept});
    // The delete still sees GRP as a group row, because the takeover stored nothing.
    const Variant removal = Apply(owner, AuditDelta({Delete(grp)}), 0);
    EXPECT_EQ(ErrorCodes(removal), std::vector<int>{server::kNoRight});
    // Name and FLAG are still the seeded ones, so neither call wrote.
    EXPECT_EQ(Stored("1", "GRP"), "组/7");
}

// Whatever the client puts into the audit columns, the server writes who saved and when, and counts
// the save itself; a code is stored without blanks and in half width.
TEST_P(HostileDeltaTest, TheServerStampsTheAuditColumnsAndNormalisesCodes) {
    const Variant module = Connected();
    // The code starts with a full-width space, uses full-width letters and ends in a blank.
    // Company, creator, group, dates and FLAG are all forged values.
    const Values forged = {u"1",     u"\u3000Ｎ０１ ", u"新",      u"QV99",     u"SOMEONE",
                           u"ADMIN", u"19000101",      u"SOMEONE", u"19000101", -1.0};
    ASSERT_TRUE(Committed(Apply(module, AuditDelta({Insert(forged)}), 0)));
    // Audit dates are the server's time stamps, YYYYMMDDhhnnsszzz, as the window shows them.
    const std::string today = server::ServerToday();
    // Checks that a stamp is 17 digits beginning with the server's date, then replaces it with
    // "<today>" so the whole row can be compared in one expectation.
    const auto stampOfToday = [&today](std::string& text) {
        EXPECT_EQ(text.size(), 17u) << text;
        EXPECT_EQ(text.substr(0, 8), today) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        text = "<today>";
    };
    // Row 2 in key order MR001, MR002: DIR, GRP, then the new N01.
    std::vector<std::string> inserted = Table()[2];
    const std::string created = inserted[6];
    stampOfToday(inserted[6]);
    // The company, creator and group come from the session, not from the client. MODIFIER and
    // MODI_DATE stay empty on an insert, and FLAG starts at 1 whatever the client sent.
    EXPECT_EQ(inserted, (std::vector<std::string>{"1", "N01", "新", "QV01", "U1", "G1", "<today>", "<null>",
                                                  "<null>", "1"}));

    // N01 as read after the insert, with FLAG 1 equal to the stored count, so the change passes
    // the FLAG comparison.
    const Values read = Row("1", "N01", 1);
    ASSERT_TRUE(Committed(
        Apply(module,
              AuditDelta({Modify(read, With(With(With(Unchanged(), kName, u"改"), kModifier, u"SOMEONE"),
                                            kModiDate, u"19000101"))}),
              0)));
    std::vector<std::string> changed = Table()[2];
    // The creation stamp is compared before stampOfToday overwrites it, to prove the change left
    // it as it was.
    EXPECT_EQ(changed[6], created) << "a change keeps the creation's stamp";
    stampOfToday(changed[6]);
    stampOfToday(changed[8]);
    // MODIFIER is the session's user U1 rather than the forged SOMEONE, MODI_DATE is a fresh
    // stamp, and FLAG moved from 1 to 2.
    EXPECT_EQ(changed, (std::vector<std::string>{"1", "N01", "改", "QV01", "U1", "G1", "<today>", "U1",
                                                 "<today>", "2"}));
}

// The kinds A to F exist only for a company whose SYS088 is not "N", as the forms offer them.
TEST_P(HostileDeltaTest, TheKindsFollowTheCompanysParameter) {
    // With SYS088 set to N for QV01, the allowed kinds shrink to 1 to 9, and the message lists
    // only those.
    Write(*system_, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES ('QV01', 'SYS088', 'N')");
    const Variant module = Connected();
    const Variant refused = Apply(module, AuditDelta({Insert(Row("A", u"N01"))}), 0);
    EXPECT_EQ(ErrorCodes(refused), std::vector<int>{server::kInvalidValue});
    EXPECT_EQ(Message(refused), "栏位 MR001 的值不正确：\"A\" 不在可用的值 1, 2, 3, 4, 5, 6, 7, 8, 9 之中");
    // The refused insert stored nothing, so the same code N01 is still free for kind 9.
    EXPECT_TRUE(Committed(Apply(module, AuditDelta({Insert(Row("9", u"N01"))}), 0)));

    // The same connected module accepts kind A after the change, without a new Connect. The
    // parameter is therefore read when the apply runs.
    Write(*system_, "UPDATE SYSTEM_PARAMETERS SET VALUE = 'Y' WHERE NAME = 'SYS088'");
    EXPECT_TRUE(Committed(Apply(module, AuditDelta({Insert(Row("A", u"N01"))}), 0)));
    // Row A/N01 stored with Row's name and FLAG 1.
    EXPECT_EQ(Stored("A", "N01"), "名/1");
}

// Every test of the suite runs once per backend that AllBackends yields, named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, HostileDeltaTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
