#include "server/schema/SchemaPlans.h"

#include "server/schema/CompanySchema.h"
#include "server/schema/SystemSchema.h"
#include "server/storage/AccessVersion.h"
#include "server/storage/Database.h"
#include "server/storage/History.h"
#include "server/storage/Query.h"
#include "server/storage/RowCounts.h"
#include "server/storage/SqlQuoting.h"

namespace server {
namespace {

void CreateTables(Database& database, const std::vector<TableDef>& tables) {
    for (const TableDef& table : tables) database.CreateTable(table);
}

// The tables each step of the company schema added.
const std::vector<std::string>& CompanyStepTables(int version) {
    static const std::vector<std::string> first = {"CMSMR", "ADMMB", "ADMMR",   "ADMNH",  "ADMTK",
                                                   "ADMTL", "ADMMD", "WARRANT", "ATTACH", "NUMFD",
                                                   "CMSMF", "DOCUS", "F2LINK"};
    static const std::vector<std::string> second = {"ADMTQ"};
    static const std::vector<std::string> third = {"ADMMQ", "EFSMC"};
    return version == 1 ? first : version == 2 ? second : third;
}

void CreateCompanyTables(Database& database, int version) {
    for (const std::string& name : CompanyStepTables(version))
        database.CreateTable(*FindTable(CompanyTables(), name));
}

void CreateServerTable(Database& database, const std::string& name) {
    database.CreateTable(*FindTable(CompanyTables(), name));
}

// Audit dates are time stamps YYYYMMDDhhnnsszzz; a row stamped with the date alone gets midnight.
void WidenAuditDates(Database& database) {
    for (int version : {1, 2, 3})
        for (const std::string& name : CompanyStepTables(version)) {
            if (!FindColumn(*FindTable(CompanyTables(), name), "MODI_DATE")) continue;
            for (const char* column : {"CREATE_DATE", "MODI_DATE"}) {
                const std::string quoted = QuoteIdentifier(column);
                ExecuteWrite(database, "UPDATE " + QuoteIdentifier(name) + " SET " + quoted + " = " + quoted +
                                           " || '000000000' WHERE length(" + quoted + ") = 8");
            }
        }
}

// The triggers that record the kept tables' writes; again where a later version writes them otherwise.
void KeepHistoryTriggers(Database& database) {
    for (const std::string& name : HistoryCompanyTables())
        database.KeepHistory(*FindTable(CompanyTables(), name), UnrecordedColumns());
}

// The record history and the triggers that keep it.
void KeepRecordHistory(Database& database) {
    database.CreateTable(HistoryTable());
    KeepHistoryTriggers(database);
}

}  // namespace

SchemaPlan CompanySchemaPlan() {
    return {.kind = "company",
            .steps = {{1, [](Database& database) { CreateCompanyTables(database, 1); }},
                      {2, [](Database& database) { CreateCompanyTables(database, 2); }},
                      {3, [](Database& database) { CreateCompanyTables(database, 3); }},
                      {4, [](Database& database) { CreateServerTable(database, "APPLY_TOKENS"); }},
                      {5,
                       [](Database& database) {
                           CreateServerTable(database, RowCountsTable().name);
                           for (const std::string& name : CountedCompanyTables())
                               database.KeepRowCount(*FindTable(CompanyTables(), name));
                       }},
                      // The saved query schemes were readable by every client's SQL before.
                      {6,
                       [](Database& database) {
                           for (const TableDef& table : CompanyTables())
                               if (table.reach != ClientReach::Company && database.HasTable(table.name))
                                   database.WithdrawFromClients(table);
                       }},
                      {7, WidenAuditDates},
                      {8, KeepRecordHistory},
                      // The history's triggers build an entry's fields in one pass.
                      {9, KeepHistoryTriggers}}};
}

SchemaPlan SystemSchemaPlan() {
    return {.kind = "system",
            .steps = {{1, [](Database& database) { CreateTables(database, FirstSystemTables()); }},
                      {2,
                       [](Database& database) {
                           CreateTables(database, LoginTables());
                           // Users of an older system database keep every company they could reach;
                           // they log in over the network once an administrator gives them a password.
                           ExecuteWrite(database,
                                        "INSERT INTO USER_COMPANIES (USER_ID, COMPANY_ID) "
                                        "SELECT MA001, COMPANY_ID FROM QVRMA, COMPANIES");
                       }},
                      {3, [](Database& database) {
                           database.CreateTable(AccessVersionTable());
                           ExecuteWrite(database, "INSERT INTO ACCESS_VERSION (VERSION) VALUES (0)");
                           for (const std::string& name : AccessTableNames())
                               database.WatchAccess(*FindTable(SystemTables(), name));
                       }}}};
}

}  // namespace server
