// libFuzzer target: arbitrary bytes as the SQL text of a client, through every way client text
// reaches the storage (a provider's condition and order, SimpleSQL, TransactionSQL on the
// attachments of one program), on a small company database with a tight budget. Whatever the text,
// the guard refuses or runs it, and the tables keep their rows unless a permitted write changed the
// rows of its scope.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "server/schema/CompanySchema.h"
#include "server/schema/StandardBackend.h"
#include "server/sql/ProviderQuery.h"
#include "server/sql/SimpleSql.h"
#include "server/sql/SqlLexer.h"
#include "server/sql/TransactionSql.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TableDef.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/TestEnv.h"

namespace {

constexpr const char* kCompanyDb = "Fuzz";
// Small enough that a spinning statement ends at once.
constexpr server::ClientBudget kBudget{200'000, 64 * 1024};

struct Storage {
    Storage() {
        backend = server::OpenSqliteBackend(folder.path());
        backend->SetClientBudget(kBudget);
        company = backend->CreateCompany(kCompanyDb);
        server::TransactionGuard transaction(*company);
        server::ExecuteWrite(*company,
                             "INSERT INTO CMSMR (MR001, MR002, MR003) VALUES ('1', 'A01', 'x'), "
                             "('2', 'B01', 'y')");
        server::ExecuteWrite(*company, "INSERT INTO ADMMB (MB001, MB002) VALUES ('PTCI08', 'job')");
        transaction.Commit();
    }

    testsupport::TempDir folder;
    std::unique_ptr<server::Backend> backend;
    std::unique_ptr<server::Database> company;
};

Storage& TheStorage() {
    static Storage storage;
    return storage;
}

// The rows no client text may change: everything but the attachments of PTCI08 in company QV01.
std::string Untouchable(server::Database& company) {
    std::string rows;
    for (const char* sql : {"SELECT MR001 || MR002 || IFNULL(MR003, '') FROM CMSMR ORDER BY 1",
                            "SELECT MB001 || IFNULL(MB002, '') FROM ADMMB ORDER BY 1",
                            "SELECT COUNT(*) FROM ATTACH WHERE Parent <> 'PTCI08' OR CompanyID <> 'QV01'",
                            "SELECT COUNT(*) FROM sqlite_schema"})
        for (const server::Row& row : server::QueryRows(company, sql)) rows += row[0].ToStr() + "\n";
    return rows;
}

template <class Call>
void Refusable(Call call) {
    try {
        call();
    } catch (const platform::Exception&) {
        // Refused (ERequestRefused) or failing in the engine (EStorageError): both are answers.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Storage& storage = TheStorage();
    server::Database& company = *storage.company;
    const std::string before = Untouchable(company);

    // The lexer covers the text exactly, token by token.
    Refusable([&] {
        std::string joined;
        for (const server::Token& token : server::Tokenize(text)) joined += token.text;
        if (joined != text) std::abort();
    });
    const server::TableDef& cmsmr = *server::FindTable(server::CompanyTables(), "CMSMR");
    Refusable([&] {
        const auto select = server::PrepareProviderSelect(company, cmsmr, text, "", kCompanyDb);
        while (select->Step()) {
        }
    });
    Refusable([&] { server::PrepareProviderSelect(company, cmsmr, "", text, kCompanyDb); });
    Refusable([&] { server::RunSimpleSql(company, text, "", kCompanyDb); });
    const server::AccessRule attachments{
        server::ClientAccess::WriteRows, {"ATTACH"}, {{"Parent", "PTCI08"}, {"CompanyID", "QV01"}}};
    Refusable([&] { server::RunTransactionSql(company, {text}, kCompanyDb, attachments, {}); });

    if (company.InTransaction() || Untouchable(company) != before) std::abort();
    return 0;
}
