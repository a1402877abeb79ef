/*
 * Helpers of the classification job tests. They provide a Manager with GB texts for a demo user,
 * the start array the shell hands a job, and readers that turn a CMSMR row and its record history
 * into UTF-8 strings the tests compare. The readers query the company database through demo_, so
 * they see what a save or an import really stored.
 */
#include "tests/jobs/partner-classification/JobFixture.h"

#include "host/helm/services/Manager.h"
#include "host/helm/services/ServerConnection.h"
#include "server/storage/History.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace jobs::testing {

using platform::Variant;

using testsupport::kDemoCompany;

Variant JobTest::NewManager(const std::string& user) {
    const helm::ShellLogin login{user, kDemoCompany, kDemoCompany};
    helm::ManagerOptions options;
    options.interfaceCodePage = 936;
    auto connection = std::make_shared<helm::ServerConnection>(login, "PTCI08");
    return Variant(helm::CreateManager(std::move(connection), login, {}, options));
}

Variant JobTest::StartArray(const std::string& user) {
    // Window handle 0 and an empty extra; the company code doubles as the database name.
    return Variant::ArrayOf({user, kDemoCompany, kDemoCompany, 0, ""});
}

std::string JobTest::Stored(const std::string& kind, const std::string& code) {
    const auto rows = demo_.QueryCompany("SELECT MR003, MR004, CREATOR FROM CMSMR WHERE MR001 = ? AND MR002 = ?",
                                         {server::WideTextOf(kind), server::WideTextOf(code)});
    if (rows.empty()) return "<none>";
    return server::Utf8Of(rows[0][0]) + "|" + server::Utf8Of(rows[0][1]) + "|" + server::Utf8Of(rows[0][2]);
}

std::vector<std::string> JobTest::History(const std::string& kind, const std::string& code) {
    std::vector<std::string> entries;
    for (const auto& row : demo_.QueryCompany(
             "SELECT \"ACTION\", USER_ID, PROGRAM_ID, FIELDS FROM HISTORY WHERE TABLE_NAME = 'CMSMR' AND "
             "KEY_TEXT = ? ORDER BY ENTRY_ID",
             {server::WideTextOf(server::HistoryKeyText({kind, code}))})) {
        std::string entry = server::Utf8Of(row[0]) + " " + server::Utf8Of(row[1]) + "/" + server::Utf8Of(row[2]);
        // Only MR-prefixed fields enter the entry, so other columns never make two entries differ;
        // a missing old or new value prints empty, e.g. an insert gives MR002:>H1.
        for (const server::HistoryField& field : server::HistoryFieldsOf(server::Utf8Of(row[3])))
            if (field.name.starts_with("MR"))
                entry += " " + field.name + ":" + field.oldValue.value_or("") + ">" + field.newValue.value_or("");
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> JobTest::DialogTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : ui().Dialogs()) texts.push_back(shown.dialog.text);
    return texts;
}

}  // namespace jobs::testing
