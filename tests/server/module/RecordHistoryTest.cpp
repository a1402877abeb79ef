// Every write of a table a program maintains leaves its history entry in the writer's transaction,
// whoever writes and by whatever path, on every engine; a rolled-back write leaves none, and no
// client reads, writes or forges the history.
#include "platform/automation/Dispatch.h"
#include "server/module/Refusals.h"
#include "server/schema/CompanySchema.h"
#include "server/schema/SchemaPlans.h"
#include "server/services/RecordHistory.h"
#include "server/services/ServiceValues.h"
#include "server/sql/TransactionSql.h"
#include "server/storage/ColumnBuilders.h"
#include "server/storage/History.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;

class RecordHistoryTest : public ModuleFixture {
  protected:
    // The entries after `after`, oldest first, each as "ACTION KEY WRITER FIELD:OLD>NEW ...", the
    // writer "user/program" or "outside"; the fields of the table's own columns (the audit columns
    // of a new or deleted row are checked on their own).
    std::vector<std::string> EntriesAfter(int64_t after) {
        // Columns used: 1 is the action, 2 the key text, 3 and 4 the user and program, 5 OUTSIDE.
        // A null OUTSIDE means the entry names its writer as user/program.
        std::vector<std::string> entries;
        for (const auto& row :
             Texts(*company_,
                   "SELECT ENTRY_ID, \"ACTION\", KEY_TEXT, USER_ID, PROGRAM_ID, OUTSIDE, FIELDS FROM HISTORY "
                   "WHERE ENTRY_ID > ? ORDER BY ENTRY_ID",
                   {after})) {
            std::string entry = row[1] + " " + row[2] + " " +
                                (row[5] == "<null>" ? row[3] + "/" + row[4] : std::string("outside"));
            std::vector<server::HistoryField> fields = server::HistoryFieldsOf(row[6]);
            // Sorting by name makes the text independent of the stored field order. Only MR and
            // UDF columns are kept, so audit columns never appear in these strings.
            std::ranges::sort(fields, {}, &server::HistoryField::name);
            for (const server::HistoryField& field : fields)
                if (field.name.starts_with("MR") || field.name.starts_with("UDF"))
                    entry += " " + field.name + ":" + field.oldValue.value_or("") + ">" +
                             field.newValue.value_or("");
            entries.push_back(entry);
        }
        return entries;
    }
    // The fields of the entry `id` by name: "old>new".
    std::map<std::string, std::string> FieldsOf(int64_t id) {
        std::map<std::string, std::string> fields;
        // A missing entry yields empty text and so no fields at all.
        const auto text =
            server::QueryValue(*company_, "SELECT FIELDS FROM HISTORY WHERE ENTRY_ID = ?", {id});
        for (const server::HistoryField& field : server::HistoryFieldsOf(text ? server::Utf8Of(*text) : ""))
            fields[field.name] = field.oldValue.value_or("") + ">" + field.newValue.value_or("");
        return fields;
    }
    int64_t LastEntry() {
        const auto last = server::QueryValue(*company_, "SELECT MAX(ENTRY_ID) FROM HISTORY");
        // MAX is null on an empty history, and 0 then lets EntriesAfter(0) read every entry.
        return last && !last->IsNull() ? last->AsInt64() : 0;
    }
    // A connection of the server writing on behalf of a session of U1 running PTCI08.
    std::unique_ptr<server::Database> SessionConnection() {
        // A fresh connection of the shared backend with a writer set. History recorded through it
        // names U1 and PTCI08 rather than outside.
        auto company = shared_->OpenCompany(kCompanyDb);
        company->SetWriter(server::HistoryWriter{"U1", "PTCI08"});
        return company;
    }
    // A client's TransactionSQL with a rule that lets it write CMSMR, as a program's scoped SQL would.
    static void ClientWrite(server::Database& company, const std::vector<std::string>& statements) {
        // The rule allows row writes on the client table names, which is enough for CMSMR but, as
        // tested below, not for HISTORY or triggers.
        const server::AccessRule rule{server::ClientAccess::WriteRows, server::ClientTableNames(), {}};
        server::RunTransactionSql(company, statements, kCompanyDb, rule, {});
    }
};

TEST_P(RecordHistoryTest, EveryWritingPathLeavesOneEntryPerChangedRow) {
    const Variant module = Connected("U1");
    // One session for all cases. The cases run in order and build on each other: A01 is added then
    // changed, and the B rows are added before later cases change or delete them.
    const auto session = SessionConnection();
    const struct {
        const char* path;
        std::function<void()> write;
        std::vector<std::string> entries;
    } cases[] = {
        {"the provider's apply adds a row",
         [&] { EXPECT_TRUE(Committed(Apply(module, Delta({InsertEntry("1", "A01", u"北京")}), 0))); },
         {"I 1|A01 U1/PTCI08 MR001:>1 MR002:>A01 MR003:>北京"}},
        {"the provider's apply changes it",
         [&] { EXPECT_TRUE(Committed(Apply(module, Delta({ModifyEntry("1", "A01", u"上海", 1)}), 0))); },
         {"U 1|A01 U1/PTCI08 MR003:北京>上海"}},
        {"an import's apply of three rows",
         [&] {
             EXPECT_TRUE(Committed(Apply(module,
                                         Delta({InsertEntry("2", "B1", u"甲"), InsertEntry("2", "B2", u"乙"),
                                                InsertEntry("2", "B|3", u"丙")}),
                                         0)));
         },
         {"I 2|B1 U1/PTCI08 MR001:>2 MR002:>B1 MR003:>甲", "I 2|B2 U1/PTCI08 MR001:>2 MR002:>B2 MR003:>乙",
          "I 2|B\\|3 U1/PTCI08 MR001:>2 MR002:>B|3 MR003:>丙"}},
        {"the provider's apply deletes a row",
         [&] { EXPECT_TRUE(Committed(Apply(module, Delta({DeleteEntry("2", "B2", 1)}), 0))); },
         {"D 2|B2 U1/PTCI08 MR001:2> MR002:B2> MR003:乙>"}},
        {"a client's scoped SQL changes two rows",
         [&] { ClientWrite(*session, {"UPDATE CMSMR SET MR004 = 'x' WHERE MR001 = '2'"}); },
         {"U 2|B1 U1/PTCI08 MR004:>x", "U 2|B\\|3 U1/PTCI08 MR004:>x"}},
        {"the server's own statement",
         [&] { Write(*session, "UPDATE CMSMR SET MR005 = 'r', UDF51 = 2.5 WHERE MR002 = 'A01'"); },
         {"U 1|A01 U1/PTCI08 MR005:>r UDF51:>2.5"}},
        {"a save that moves only the audit columns records nothing",
         [&] {
             // Only FLAG, MODIFIER and MODI_DATE change, and these alone leave no entry.
             Write(*session, "UPDATE CMSMR SET FLAG = FLAG + 1, MODIFIER = 'U1', MODI_DATE = '20240101'");
         },
         {}},
        {"a write outside the server, after the server's",
         [&] { Write(*company_, "DELETE FROM CMSMR WHERE MR002 = 'B1'"); },
         {"D 2|B1 outside MR001:2> MR002:B1> MR003:甲> MR004:x>"}},
    };
    for (const auto& [path, write, entries] : cases) {
        SCOPED_TRACE(path);
        // Read before each write, so each case compares only the entries its own write left.
        const int64_t before = LastEntry();
        write();
        EXPECT_EQ(EntriesAfter(before), entries);
    }
}

TEST_P(RecordHistoryTest, AWriterNamesTheWritesOfItsTransactionAndNoneAfterIt) {
    const auto session = SessionConnection();
    {
        // The writer is cleared before the commit, yet the insert's entry still names U1/PTCI08.
        // The later write through company_ is outside.
        server::TransactionGuard transaction(*session);
        server::ExecuteWrite(*session, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')");
        // Whatever the connection is told meanwhile, its transaction's writer goes with the commit.
        session->SetWriter(std::nullopt);
        transaction.Commit();
    }
    Write(*company_, "UPDATE CMSMR SET MR003 = 'x'");
    EXPECT_EQ(EntriesAfter(0), (std::vector<std::string>{"I 1|A01 U1/PTCI08 MR001:>1 MR002:>A01",
                                                         "U 1|A01 outside MR003:>x"}));
}

TEST_P(RecordHistoryTest, AnEntryNamesTheTimeAndTheAuditColumnsOfANewRow) {
    const Variant module = Connected("U1");
    ASSERT_TRUE(Committed(Apply(module, Delta({InsertEntry("1", "A01", u"北京")}), 0)));
    // CHANGED is a 17-digit stamp, the same form as the audit date columns.
    const auto entry = Texts(*company_, "SELECT CHANGED, ENTRY_ID FROM HISTORY");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0][0].size(), 17u);
    EXPECT_EQ(entry[0][0].find_first_not_of("0123456789"), std::string::npos);
    const auto fields = FieldsOf(std::stoll(entry[0][1]));
    // A new row's COMPANY, CREATOR and USR_GROUP are recorded, while FLAG, MODIFIER and MODI_DATE
    // are not.
    EXPECT_EQ(fields.at("COMPANY"), std::string(">") + kCompanyId);
    EXPECT_EQ(fields.at("CREATOR"), ">U1");
    EXPECT_EQ(fields.at("USR_GROUP"), ">G1");
    for (const char* unrecorded : {"FLAG", "MODIFIER", "MODI_DATE"})
        EXPECT_FALSE(fields.contains(unrecorded));
}

TEST_P(RecordHistoryTest, AWriteThatIsUndoneLeavesNoEntry) {
    // A01 is stored with FLAG 1, so the modify below, read with FLAG 7, is refused.
    AddRow("1", "A01", "北京", 1);
    const int64_t before = LastEntry();
    const Variant module = Connected("U1");
    // The second entry is refused (another FLAG), and no error is tolerated: nothing is kept.
    const Variant result =
        Apply(module, Delta({InsertEntry("1", "A02", u"新"), ModifyEntry("1", "A01", u"改", 7)}), 0);
    // The insert of A02 before the refused modify is undone too, and so is its entry.
    EXPECT_FALSE(Committed(result));
    {
        const auto session = SessionConnection();
        // The guard leaves scope without Commit, so the DELETE and its entries roll back.
        server::TransactionGuard transaction(*session);
        server::ExecuteWrite(*session, "DELETE FROM CMSMR");
    }
    // A client's statements of which the last fails undo the ones before, entries and all.
    EXPECT_ANY_THROW(ClientWrite(
        *SessionConnection(),
        {"UPDATE CMSMR SET MR003 = 'y'", "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'A01')"}));
    // None of the three rolled-back writes left an entry after before.
    EXPECT_EQ(EntriesAfter(before), std::vector<std::string>{});
}

TEST_P(RecordHistoryTest, ConcurrentSavesEachLeaveTheirOwnEntry) {
    constexpr int kSaves = 10;
    AddRow("1", "CNT", "0", 1);
    const int64_t before = LastEntry();
    const auto count = [this](const std::string& user) {
        const Variant module = Connected(user);
        // A save refused because the other thread changed FLAG first is not counted. The loop
        // reads again and retries until ten saves have committed.
        for (int done = 0; done < kSaves;) {
            // A new connection for each read, so the current MR003 and FLAG are seen rather than a
            // value kept by an earlier read.
            const auto row = Texts(*shared_->OpenCompany(kCompanyDb),
                                   "SELECT MR003, FLAG FROM CMSMR WHERE MR002 = 'CNT'")[0];
            const Variant result = Apply(
                module,
                Delta({ModifyEntry("1", "CNT", server::WideTextOf(std::to_string(std::stoi(row[0]) + 1)),
                                   std::stod(row[1]))}),
                0);
            if (Committed(result)) ++done;
        }
    };
    // CLERK may change rows, so it saves in parallel with U1 on this thread.
    std::thread other(count, "CLERK");
    count("U1");
    other.join();
    // Each save read the value the one before it wrote: the entries chain 0>1>2 ... without a gap.
    std::set<std::string> changes;
    std::map<std::string, int> byUser;
    for (const auto& row :
         Texts(*company_, "SELECT ENTRY_ID, USER_ID FROM HISTORY WHERE ENTRY_ID > ?", {before})) {
        // Twenty distinct old>new pairs from 0>1 to 19>20 show that no two committed saves started
        // from the same value.
        changes.insert(FieldsOf(std::stoll(row[0])).at("MR003"));
        ++byUser[row[1]];
    }
    std::set<std::string> expected;
    for (int i = 0; i < 2 * kSaves; ++i) expected.insert(std::to_string(i) + ">" + std::to_string(i + 1));
    EXPECT_EQ(changes, expected);
    // Each user's ten committed saves left exactly ten entries under its own name.
    EXPECT_EQ(byUser, (std::map<std::string, int>{{"CLERK", kSaves}, {"U1", kSaves}}));
}

TEST_P(RecordHistoryTest, NoClientReadsWritesOrForgesTheHistory) {
    const Variant module = Connected("U1");
    ASSERT_TRUE(Committed(Apply(module, Delta({InsertEntry("1", "A01", u"北京")}), 0)));
    const int64_t entries = LastEntry();
    // SimpleSQL refuses any read of HISTORY, even inside a subquery on CMSMR.
    for (const char* sql : {"SELECT * FROM HISTORY", "SELECT FIELDS FROM HISTORY WHERE ENTRY_ID > 0",
                            "SELECT MR002 FROM CMSMR WHERE MR002 IN (SELECT KEY_TEXT FROM HISTORY)"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(OleCall(module, "SimpleSQL", {Variant::ArrayOf({sql, "", kCompanyDb, "N"})}),
                     platform::EOleError);
    }
    const auto session = SessionConnection();
    // Scoped client SQL may not delete, change or filter through HISTORY, drop a history trigger
    // or add a trigger on it. Each is refused with ERequestRefused.
    for (const char* sql :
         {"DELETE FROM HISTORY", "UPDATE HISTORY SET FIELDS = ''", "UPDATE HISTORY SET USER_ID = 'BOSS'",
          "UPDATE CMSMR SET MR003 = 'y' WHERE MR002 IN (SELECT KEY_TEXT FROM HISTORY)",
          "DROP TRIGGER CMSMR_HISTORY_UPDATE",
          "CREATE TEMP TRIGGER boss AFTER INSERT ON HISTORY BEGIN UPDATE HISTORY SET "
          "USER_ID = 'BOSS'; END"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(ClientWrite(*session, {sql}), server::ERequestRefused);
    }
    // The refused statements added no entry.
    EXPECT_EQ(LastEntry(), entries);
    // The history goes on under the user who writes.
    ASSERT_TRUE(Committed(Apply(module, Delta({ModifyEntry("1", "A01", u"上海", 1)}), 0)));
    // After the refusals the history still records the module's change under U1.
    EXPECT_EQ(EntriesAfter(entries), std::vector<std::string>{"U 1|A01 U1/PTCI08 MR003:北京>上海"});
}

// A database without the history keeps its rows and records from then on; one whose triggers an
// earlier version wrote keeps its entries and gets this version's triggers.
TEST_P(RecordHistoryTest, ADatabaseOfAnOlderVersionKeepsItsRowsAndRecordsFromThenOn) {
    // Steps from version before onward are left out when the database is first built. With 8 there
    // is no HISTORY yet, so the earlier insert goes unrecorded. With 9 the old triggers record it.
    // The texts are stored FIELDS values, where "~" is no value and "=" precedes a value.
    const struct {
        int before;
        std::vector<std::vector<std::string>> entries;
    } cases[] = {
        {8, {{"1|A01", "MR003|=a|=b|"}}},
        {9, {{"1|A01", "MR001|~|=1|MR002|~|=A01|MR003|~|=a|"}, {"1|A01", "MR003|=a|=b|"}}},
    };
    for (const auto& [before, entries] : cases) {
        SCOPED_TRACE(before);
        // A separate directory per case, so each builds its own database from the shortened plan.
        testsupport::TempDir older;
        server::SchemaPlan plan = server::CompanySchemaPlan();
        std::erase_if(plan.steps, [&](const server::MigrationStep& step) { return step.version >= before; });
        {
            // The backend opened with the shortened plan is closed at the end of this scope,
            // before the same directory is reopened with the full plan.
            const auto backend = GetParam().open(older.path(), plan, server::SystemSchemaPlan());
            const auto company = backend->CreateCompany(kCompanyDb);
            Write(*company, "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', 'a')");
            EXPECT_EQ(company->HasTable("HISTORY"), before > 8);
        }
        const auto backend =
            GetParam().open(older.path(), server::CompanySchemaPlan(), server::SystemSchemaPlan());
        const auto company = backend->OpenCompany(kCompanyDb);
        // The update is the first write after the reopen, so its entry shows the triggers the full
        // plan installed.
        Write(*company, "UPDATE CMSMR SET MR003 = 'b'");
        EXPECT_EQ(Texts(*company, "SELECT KEY_TEXT, FIELDS FROM HISTORY ORDER BY ENTRY_ID"), entries);
    }
}

// Whatever a value holds, its entry gives it back as it was: the escapes, a text that reads like a
// format, an empty text apart from none, numbers.
TEST_P(RecordHistoryTest, AnEntryGivesBackEveryValueAsItWas) {
    using Field = server::HistoryField;
    // The statements run in order on the same row, and each must leave exactly one entry.
    const struct {
        const char* sql;
        std::vector<Field> fields;
    } cases[] = {
        {"INSERT INTO CMSMR (MR001, MR002, MR003, MR004, MR005, UDF01, UDF51) "
         "VALUES ('1', 'A|1', 'a|b', 'c\\d', '', '%s%n%.*c', 2.5)",
         {{"MR001", std::nullopt, "1"},
          {"MR002", std::nullopt, "A|1"},
          {"MR003", std::nullopt, "a|b"},
          {"MR004", std::nullopt, "c\\d"},
          {"MR005", std::nullopt, ""},
          {"UDF01", std::nullopt, "%s%n%.*c"},
          {"UDF51", std::nullopt, "2.5"}}},
        {"UPDATE CMSMR SET MR003 = NULL, MR004 = '|\\', MR005 = NULL, UDF51 = 3",
         {{"MR003", "a|b", std::nullopt},
          {"MR004", "c\\d", "|\\"},
          {"MR005", "", std::nullopt},
          {"UDF51", "2.5", "3"}}},
        {"DELETE FROM CMSMR",
         {{"MR001", "1", std::nullopt},
          {"MR002", "A|1", std::nullopt},
          {"MR004", "|\\", std::nullopt},
          {"UDF01", "%s%n%.*c", std::nullopt},
          {"UDF51", "3", std::nullopt}}},
    };
    for (const auto& [sql, expected] : cases) {
        SCOPED_TRACE(sql);
        const int64_t before = LastEntry();
        Write(*company_, sql);
        const auto entry = Texts(*company_, "SELECT FIELDS FROM HISTORY WHERE ENTRY_ID > ?", {before});
        ASSERT_EQ(entry.size(), 1u);
        std::vector<Field> fields = server::HistoryFieldsOf(entry[0][0]);
        // Only MR and UDF columns are compared. A column null both before and after, such as MR003
        // and MR005 at the delete, is absent from the entry. An empty text is kept apart from
        // null.
        std::erase_if(fields, [](const Field& field) {
            return !field.name.starts_with("MR") && !field.name.starts_with("UDF");
        });
        std::ranges::sort(fields, {}, &Field::name);
        // Numbers as the engine writes them: 3 or 3.0.
        for (Field& field : fields)
            for (std::optional<std::string>* value : {&field.oldValue, &field.newValue})
                if (field.name == "UDF51" && *value && value->value().ends_with(".0"))
                    value->value().resize(value->value().size() - 2);
        EXPECT_EQ(fields, expected);
    }
}

// A table of more columns than one call of the engine takes arguments records every one of them.
TEST_P(RecordHistoryTest, AWideTableRecordsEveryColumn) {
    // A key column K plus 150 text columns, 151 in all.
    std::vector<server::ColumnDef> columns = {server::Text("K", 10, true)};
    for (int i = 0; i < 150; ++i) columns.push_back(server::Text("C" + std::to_string(i), 10));
    const server::TableDef wide = server::Table("WIDE", columns, {"K"});
    {
        server::TransactionGuard transaction(*company_);
        company_->CreateTable(wide);
        // The table and its history recording are created in one transaction and committed
        // together.
        company_->KeepHistory(wide, {});
        transaction.Commit();
    }
    std::string names = "K", values = "'k'";
    for (int i = 0; i < 150; ++i) {
        names += ", C" + std::to_string(i);
        values += ", 'v" + std::to_string(i) + "'";
    }
    Write(*company_, "INSERT INTO WIDE (" + names + ") VALUES (" + values + ")");
    Write(*company_, "UPDATE WIDE SET C149 = 'w'");
    const auto entries =
        Texts(*company_, "SELECT FIELDS FROM HISTORY WHERE TABLE_NAME = 'WIDE' ORDER BY ENTRY_ID");
    ASSERT_EQ(entries.size(), 2u);
    // The insert records all 151 columns, and the update only the one column it changed.
    EXPECT_EQ(server::HistoryFieldsOf(entries[0][0]).size(), 151u);
    EXPECT_EQ(server::HistoryFieldsOf(entries[1][0]),
              (std::vector<server::HistoryField>{{"C149", "v149", "w"}}));
}

TEST_P(RecordHistoryTest, EmptyingTheTableAtOnceIsRefusedWhereItWouldLeaveNoTrace) {
    // The test is skipped on every other backend.
    if (GetParam().name != "PostgreSQL") GTEST_SKIP() << "TRUNCATE is PostgreSQL's";
    AddRow("1", "A01", "北京", 1);
    // TRUNCATE is refused, and the row is still there afterwards.
    EXPECT_THROW(Write(*company_, "TRUNCATE CMSMR"), server::EStorageError);
    EXPECT_EQ(Stored("1", "A01"), "北京/1");
}

// GetHistory's and GetDeletedRecords' entries as "ACTION KEY USER FIELD:OLD>NEW ..." (fields of the
// table's own columns).
std::vector<std::string> Described(const Variant& entries) {
    std::vector<std::string> described;
    // Each entry is read by position: 2 the user, 4 the action, 5 outside, 6 the key values and 7
    // the fields as [name, old, new].
    for (const Variant& entry : server::ArrayElements(entries, 0, "entries")) {
        std::string key;
        for (const Variant& value : server::ArrayElements(entry[6], 0, "key"))
            key += (key.empty() ? "" : "|") + server::Utf8Of(value);
        std::string line = server::Utf8Of(entry[4]) + " " + key + " " +
                           (entry[5].IsNull() ? server::Utf8Of(entry[2]) : std::string("outside"));
        for (const Variant& field : server::ArrayElements(entry[7], 0, "fields")) {
            const std::string name = server::Utf8Of(field[0]);
            if (name.starts_with("MR"))
                line += " " + name + ":" + (field[1].IsNull() ? "" : server::Utf8Of(field[1])) + ">" +
                        (field[2].IsNull() ? "" : server::Utf8Of(field[2]));
        }
        described.push_back(line);
    }
    return described;
}

TEST_P(RecordHistoryTest, ARecordsHistoryAndTheDeletedRecordsComeToWhoeverBrowsesTheProgram) {
    const Variant module = Connected("U1");
    // The history below is built from three inserts, a change of 1|A01, deletes of 1|A02 and
    // 2|A01, and 2|A01 inserted again.
    ASSERT_TRUE(Committed(Apply(module,
                                Delta({InsertEntry("1", "A01", u"北京"), InsertEntry("1", "A02", u"上海"),
                                       InsertEntry("2", "A01", u"广州")}),
                                0)));
    ASSERT_TRUE(Committed(Apply(module, Delta({ModifyEntry("1", "A01", u"天津", 1)}), 0)));
    ASSERT_TRUE(Committed(Apply(module, Delta({DeleteEntry("1", "A02", 1), DeleteEntry("2", "A01", 1)}), 0)));
    // A key deleted and added again is no deleted record.
    ASSERT_TRUE(Committed(Apply(module, Delta({InsertEntry("2", "A01", u"深圳")}), 0)));

    const Variant viewer = Connected("VIEW");
    // VIEW may only browse, yet it gets the history. Entries come newest first.
    EXPECT_EQ(Described(OleCall(viewer, "GetHistory", {Variant::ArrayOf({u"1", u"A01"})})),
              (std::vector<std::string>{"U 1|A01 U1 MR003:北京>天津",
                                        "I 1|A01 U1 MR001:>1 MR002:>A01 MR003:>北京"}));
    // With the second argument 1, only the newest entry comes back here.
    EXPECT_EQ(Described(OleCall(viewer, "GetHistory", {Variant::ArrayOf({u"1", u"A01"}), 1})),
              (std::vector<std::string>{"U 1|A01 U1 MR003:北京>天津"}));
    EXPECT_EQ(Described(OleCall(viewer, "GetHistory", {Variant::ArrayOf({u"9", u"X"})})),
              std::vector<std::string>{});
    // Only 1|A02 counts as deleted; 2|A01 exists again.
    EXPECT_EQ(Described(OleCall(viewer, "GetDeletedRecords", {u""})),
              (std::vector<std::string>{"D 1|A02 U1 MR001:1> MR002:A02> MR003:上海>"}));
    const struct {
        const char16_t* search;
        size_t found;
    } searches[] = {{u"上海", 1}, {u"a02", 1}, {u" A0 ", 1}, {u"北京", 0}, {u"%", 0}, {u"深圳", 0}};
    for (const auto& [search, found] : searches) {
        SCOPED_TRACE(server::Utf8Of(Variant(search)));
        EXPECT_EQ(Described(OleCall(viewer, "GetDeletedRecords", {search})).size(), found);
    }
}

TEST_P(RecordHistoryTest, HistoryCallsAreRefusedWithoutTheProgramsBrowseRightOrMainTable) {
    // A module that never connected is refused.
    const Variant notConnected = NewModule();
    EXPECT_THROW(OleCall(notConnected, "GetHistory", {Variant::ArrayOf({u"1", u"A01"})}),
                 platform::EOleError);
    const Variant noTable = NewModule();
    // Without a permission for NOTABLE, Connect answers 4. With one it connects, but a program
    // without a main table has no history to give.
    ASSERT_EQ(Connect(noTable, "NOTABLE", "U1", kCompanyId, kCompanyDb), 4);
    Write(*system_,
          "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA) VALUES ('U1', 'NOTABLE', "
          "'NOTABLE,N,N,YYYYYYYYYYYY')");
    ASSERT_EQ(Connect(noTable, "NOTABLE", "U1", kCompanyId, kCompanyDb), 0);
    EXPECT_THROW(OleCall(noTable, "GetDeletedRecords", {u""}), platform::EOleError);
    const Variant module = Connected("U1");
    // A key of one value for a two-column key is refused, and so is 0 as the second argument.
    EXPECT_THROW(OleCall(module, "GetHistory", {Variant::ArrayOf({u"1"})}), platform::EOleError);
    EXPECT_THROW(OleCall(module, "GetHistory", {Variant::ArrayOf({u"1", u"A01"}), 0}), platform::EOleError);
    // A permission withdrawn since Connect ends the calls too.
    Write(*system_, "DELETE FROM USER_PERMISSIONS WHERE USER_ID = 'U1' AND PROGRAM_ID = 'PTCI08'");
    // The right is checked on each call, so the withdrawn permission refuses a module connected
    // before.
    EXPECT_THROW(OleCall(module, "GetHistory", {Variant::ArrayOf({u"1", u"A01"})}), platform::EOleError);
}

TEST_P(RecordHistoryTest, OldEntriesGoAfterTheDaysTheCompanyKeepsThem) {
    AddRow("1", "A01", "a", 1);
    // Only the entry of A01 is aged back to 2020. A02's entry, added after, keeps the current
    // stamp.
    Write(*company_, "UPDATE HISTORY SET CHANGED = '20200101000000000'");
    AddRow("1", "A02", "b", 1);
    const int64_t kept = LastEntry();
    const struct {
        const char* days;
        std::optional<bool> purges;  // nullopt: refused
    } parameters[] = {{"", false},         {"0", false},        {" 30 ", true},
                      {"36500000", false}, {"x", std::nullopt}, {"-3", std::nullopt}};
    for (const auto& [days, purges] : parameters) {
        SCOPED_TRACE(days);
        if (!purges) {
            EXPECT_THROW(server::HistoryCutoff(days), server::ERequestRefused);
            continue;
        }
        const auto cutoff = server::HistoryCutoff(days);
        // The cutoff is compared as text with "2020", the same way stamps sort.
        EXPECT_EQ(cutoff.has_value() && *cutoff > "2020", *purges);
    }
    // Only the aged entry is older than 30 days, so one entry goes.
    EXPECT_EQ(server::PurgeHistory(*company_, *server::HistoryCutoff("30")), 1);
    EXPECT_EQ(Texts(*company_, "SELECT KEY_TEXT FROM HISTORY"),
              (std::vector<std::vector<std::string>>{{"1|A02"}}));
    // The kept entry keeps its ENTRY_ID; the purge does not renumber.
    EXPECT_EQ(Texts(*company_, "SELECT ENTRY_ID FROM HISTORY"),
              (std::vector<std::vector<std::string>>{{std::to_string(kept)}}));
}

TEST_P(RecordHistoryTest, ASaveRemovesTheEntriesOlderThanTheParameterSays) {
    // A company of its own per engine: the upkeep runs with a company's first save in the process.
    const std::string company = "H" + GetParam().name.substr(0, 5);
    const std::string database = "Hist" + GetParam().name.substr(0, 5);
    backend_->CreateCompany(database);
    Write(*system_, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME, NAME) VALUES (?, ?, 'History')",
          {server::WideTextOf(company), server::WideTextOf(database)});
    Write(*system_, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES (?, 'HISTORY_DAYS', '7')",
          {server::WideTextOf(company)});
    const auto data = backend_->OpenCompany(database);
    Write(*data, "INSERT INTO CMSMR (MR001, MR002) VALUES ('1', 'OLD')");
    // The only entry, for OLD, is aged far beyond the company's seven days.
    Write(*data, "UPDATE HISTORY SET CHANGED = '20200101000000000'");
    const Variant module = NewModule();
    ASSERT_EQ(Connect(module, "PTCI08", "U1", company, database), 0);
    // The company's first save also ran the upkeep: the aged entry is gone and only the new row's
    // entry remains.
    ASSERT_TRUE(Committed(Apply(module, Delta({InsertEntry("1", "NEW", u"新")}), 0)));
    EXPECT_EQ(Texts(*data, "SELECT KEY_TEXT FROM HISTORY"),
              (std::vector<std::vector<std::string>>{{"1|NEW"}}));
}

TEST(HistoryKeyTextTest, FieldsRoundTripWhateverTheyHold) {
    const std::vector<server::HistoryField> fields = {{"MR003", "北京", "上海"},
                                                      {"MR004", std::nullopt, "a|b\\c"},
                                                      {"MR005", "", std::nullopt},
                                                      {"UDF51", "2.5", "~"}};
    // Text and back gives the same fields. The case set covers null apart from empty, escapes, and
    // a value that is literally "~".
    EXPECT_EQ(server::HistoryFieldsOf(server::HistoryFieldsText(fields)), fields);
    // "~" marks no value and "=" precedes a value, so the "~" in the round trip above is a value,
    // not a missing one. The "|" inside a value is escaped with a backslash.
    EXPECT_EQ(server::HistoryFieldsText({{"MR004", std::nullopt, "a|b"}}), "MR004|~|=a\\|b|");
    EXPECT_TRUE(server::HistoryFieldsOf("").empty());
}

TEST(HistoryKeyTextTest, KeysRoundTripWhateverTheyHold) {
    // The keys include empty values, a key of one value, and backslashes next to "|".
    const std::vector<std::vector<std::string>> keys = {{"1", "A01"}, {"2", "B|3"}, {"a\\", "|"},
                                                        {"", ""},     {"x"},        {"\\|", "\\\\"}};
    for (const auto& key : keys) EXPECT_EQ(server::HistoryKeyValues(server::HistoryKeyText(key)), key);
    EXPECT_EQ(server::HistoryKeyText({"2", "B|3"}), "2|B\\|3");
    // Thanks to the escaping, values that would join to the same text without it still give
    // different key texts.
    EXPECT_NE(server::HistoryKeyText({"a|", "b"}), server::HistoryKeyText({"a", "|b"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordHistoryTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
