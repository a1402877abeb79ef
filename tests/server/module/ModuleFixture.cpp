/*
 * Builds the module tests' world on each parameterised backend: a storage opened with the company
 * and system schema plans, seeded with a group chain, users, the programs PTCI08 and NOTABLE and
 * per-user permission texts. Tests make modules with NewModule or Connected, all sharing shared_,
 * so several modules act like separate client connections on one server. Rows are written around
 * the module with AddRow and read back with Stored. Changes go through the module by building a
 * delta with Delta and the entry helpers and passing it to Apply. The result is then inspected
 * with ErrorCodes and Committed.
 */
#include "tests/server/module/ModuleFixture.h"

#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "server/schema/SchemaPlans.h"
#include "server/storage/Utf8Text.h"

namespace servertest {

using platform::Variant;

ModuleFixture::ModuleFixture()
    : shared_(GetParam().open(dir_.path(), server::CompanySchemaPlan(), server::SystemSchemaPlan())) {
    // A chain of groups: G2's parent is G1 and G3's parent is G2.
    Write(*system_,
          "INSERT INTO USER_GROUPS (GROUP_ID, PARENT_GROUP) VALUES ('G1', NULL), ('G2', 'G1'), "
          "('G3', 'G2')");
    // One row per user with its group. OWNER and LIM are in G2, the others in G1, and LIM alone
    // has 'Y' in MA004.
    Write(*system_,
          "INSERT INTO QVRMA (MA001, MA003, MA004) VALUES ('U1', 'G1', 'N'), ('VIEW', 'G1', 'N'), "
          "('CLERK', 'G1', 'N'), ('OWNER', 'G2', 'N'), ('NONE', 'G1', 'N'), ('LIM', 'G2', 'Y')");
    // PTCI08 maintains CMSMR keyed by MR001, MR002 with MAX_RECORD 100. NOTABLE has no main table,
    // which the history tests rely on.
    Write(*system_,
          "INSERT INTO PROGRAMS (PROGRAM_ID, MAX_RECORD, M11_TABLE, M11_KEY) "
          "VALUES ('PTCI08', 100, 'CMSMR', 'MR001,MR002'), ('NOTABLE', 20, NULL, NULL)");
    // NONE gets no permission row at all, so its Connect fails. ProgramRightsTest shows how these
    // texts decode into rights.
    Write(*system_,
          "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA) VALUES "
          "('U1', 'PTCI08', 'PTCI08,N,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY'), "
          "('VIEW', 'PTCI08', 'PTCI08,N,N,YNNNNYYYNNNN'), "
          "('CLERK', 'PTCI08', 'PTCI08,N,N,YYNNNYYYYNNN'), "
          "('OWNER', 'PTCI08', 'PTCI08,N,Y,YYYNNYYYYNNN,YYNNNNN,NNNNNNN'), "
          "('LIM', 'PTCI08', 'PTCI08,N,N,YYYYYYYYYYYY')");
}

Variant ModuleFixture::NewModule() {
    // A fresh module on the shared backend each call, so modules keep separate connection state.
    return Variant(std::make_shared<server::RemoteDataModule>(shared_));
}

Variant ModuleFixture::Connected(const std::string& user) {
    Variant module = NewModule();
    // Connect's answer 0 is an accepted connection. On another answer the expectation fails, but
    // the unconnected module is still returned.
    EXPECT_EQ(Connect(module, "PTCI08", user, kCompanyId, kCompanyDb), 0);
    return module;
}

int ModuleFixture::Connect(const Variant& module, const std::string& program, const std::string& user,
                           const std::string& company, const std::string& database) {
    // Connect takes a single array of six values. The two flags are passed as the texts "True" and
    // "False".
    std::vector<Variant> args = {Variant::ArrayOf({program, user, company, database, "True", "False"})};
    return platform::OleCall(module, "Connect", args).AsInteger();
}

void ModuleFixture::AddRow(const std::string& kind, const std::string& code, const std::string& name,
                           double flag, const std::string& creator, const std::string& group) {
    // Writes directly through company_, with no session writer, so history records such a row as
    // written outside the server. Text values are bound as wide text.
    Write(*company_,
          "INSERT INTO CMSMR (MR001, MR002, MR003, FLAG, CREATOR, USR_GROUP) VALUES (?, ?, ?, ?, ?, ?)",
          {server::WideTextOf(kind), server::WideTextOf(code), server::WideTextOf(name), flag,
           server::WideTextOf(creator), server::WideTextOf(group)});
}

std::string ModuleFixture::Stored(const std::string& kind, const std::string& code) {
    const auto rows = Texts(*company_, "SELECT MR003, FLAG FROM CMSMR WHERE MR001 = ? AND MR002 = ?",
                            {server::WideTextOf(kind), server::WideTextOf(code)});
    return rows.empty() ? "<none>" : rows[0][0] + "/" + rows[0][1];
}

Variant Delta(std::vector<Variant> entries) {
    // Only four columns are named, so no audit column reaches the server from these deltas.
    return Variant::ArrayOf(
        {Variant::ArrayOf({u"MR001", u"MR002", u"MR003", u"FLAG"}), Variant::ArrayOf(std::move(entries))});
}

Variant InsertEntry(const std::string& kind, const std::string& code, const Variant& name, double flag) {
    // Action 1 with no old values. The new values follow Delta's column order.
    return Variant::ArrayOf({1, Variant(), Variant::ArrayOf({kind, code, name, flag}), Variant()});
}

Variant ModifyEntry(const std::string& kind, const std::string& code, const Variant& name, double readFlag) {
    // The saved FLAG is the read FLAG truncated to an integer, plus one, wrapped at 1000. For
    // example, 5 gives 6 and 999 gives 0, which stays within the range the server accepts.
    const double saved = static_cast<double>((static_cast<int>(readFlag) + 1) % 1000);
    return Variant::ArrayOf({0, Variant::ArrayOf({kind, code, u"old", readFlag}),
                             Variant::ArrayOf({Variant(), Variant(), name, saved}), Variant()});
}

Variant DeleteEntry(const std::string& kind, const std::string& code, double readFlag) {
    // Action 2 with the old values only. The name sent as read is "old", whatever is stored.
    return Variant::ArrayOf({2, Variant::ArrayOf({kind, code, u"old", readFlag}), Variant(), Variant()});
}

Variant Apply(const Variant& module, const Variant& delta, int maxErrors, int* errorCount) {
    // A vector is used so the call can write the by-reference error count into args[3], which is
    // read back after the call.
    std::vector<Variant> args = {u"pvdMain", delta, maxErrors, 0};
    Variant result = platform::OleCall(module, platform::wire::kApplyUpdates, args);
    if (errorCount) *errorCount = args[3].AsInteger();
    return result;
}

std::vector<int> ErrorCodes(const Variant& result) {
    std::vector<int> codes;
    const Variant& errors = result[platform::wire::kResultErrors];
    for (int i = errors.LowBound(); i <= errors.HighBound(); ++i)
        codes.push_back(errors[i][platform::wire::kErrorCode].AsInteger());
    return codes;
}

bool Committed(const Variant& result) {
    return result[platform::wire::kResultCommitted].AsBoolean();
}

}  // namespace servertest
