#include "server/schema/CompanySchema.h"

#include "server/schema/AuditColumns.h"
#include "server/storage/ColumnBuilders.h"
#include "server/storage/History.h"
#include "server/storage/RowCounts.h"

#include <cstdio>

namespace server {
namespace {

constexpr int kProgramCode = 10;
constexpr int kFieldName = 20;
constexpr int kName = 60;
constexpr int kUdfText = 255;

std::string Numbered(const char* prefix, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix, number);
    return name;
}

// The user-defined columns in the order of the job's fields: texts and numbers in blocks of six,
// so the first twelve are the columns of the earlier framework revision.
void AddUserDefinedColumns(std::vector<ColumnDef>& columns) {
    for (const int first : {1, 7}) {
        for (int i = first; i < first + 6; ++i) columns.push_back(Text(Numbered("UDF", i), kUdfText));
        for (int i = first + 50; i < first + 56; ++i) columns.push_back(Real(Numbered("UDF", i)));
    }
}

TableDef Cmsmr() {
    // Trading-partner classifications: kind, code, short and full name, remark.
    std::vector<ColumnDef> columns = WithAudit({Text("MR001", 1, true), Text("MR002", 6, true),
                                                Text("MR003", 10), Text("MR004", 50), Text("MR005", 255)});
    AddUserDefinedColumns(columns);
    return Table("CMSMR", std::move(columns), {"MR001", "MR002"});
}

TableDef Admmb() {
    // Program information; CheckValue "ADMMB"/"06" answers MB002..MB010 and MB011.
    return Table(
        "ADMMB",
        WithAudit({Text("MB001", kProgramCode, true), Text("MB002", kName), Text("MB003", kFieldName),
                   Text("MB004", kProgramCode), Text("MB005", 1), Text("MB006", kFieldName),
                   Text("MB007", kName), Text("MB008", 255), Text("MB009", 1), Text("MB010", kProgramCode),
                   Text("MB011", kName), Text("MB012", kName), Text("MB013", kName)}),
        {"MB001"});
}

TableDef Admmr() {
    // Links from a field of one program to another program.
    return Table("ADMMR",
                 WithAudit({Text("MR001", kProgramCode, true), Text("MR002", kProgramCode, true),
                            Text("MR003", kFieldName), Text("MR004", kFieldName), Text("MR005", kFieldName),
                            Text("MR006", kProgramCode), Text("MR007", kFieldName), Text("MR008", kFieldName),
                            Text("MR009", 5), Text("MR010", kFieldName), Integer("MR011", true)}),
                 {"MR001", "MR002", "MR011"});
}

TableDef Admnh() {
    // The colour document of a program.
    return Table("ADMNH",
                 WithAudit({Text("NH001", kProgramCode, true), Text("NH002", kName), Text("NH003", 0)}),
                 {"NH001"});
}

TableDef Admtk() {
    // Headers of user-defined field definitions.
    return Table("ADMTK",
                 WithAudit({Text("TK001", kProgramCode, true), Text("TK002", kName), Text("TK003", 1)}),
                 {"TK001"});
}

TableDef Admtl() {
    // Lines of user-defined field definitions: program, kind, target field, order, sources, value query.
    return Table(
        "ADMTL",
        WithAudit({Text("TL001", kProgramCode, true), Text("TL002", 4, true), Text("TL003", kProgramCode),
                   Text("TL004", kName), Text("TL005", 3), Text("TL006", kFieldName), Text("TL010", 1),
                   Integer("TL011"), Text("TL012", 255), Text("TL013", kFieldName)}),
        {"TL001", "TL002"});
}

TableDef Admtq() {
    // The value queries of user-defined fields: a SELECT an administrator stored under the identifier
    // ADMTL.TL013 names, its parameters taking the line's source values in order.
    return Table("ADMTQ",
                 WithAudit({Text("TQ001", kFieldName, true), Text("TQ002", kName), Text("TQ003", 0)}),
                 {"TQ001"});
}

TableDef Admmd() {
    // Labels of user-defined fields per table: Chinese and English.
    return Table("ADMMD",
                 WithAudit({Text("MD001", kProgramCode, true), Text("MD002", kFieldName, true),
                            Text("MD003", kName), Text("MD004", kName)}),
                 {"MD001", "MD002"});
}

TableDef Warrant() {
    // Voucher print formats by voucher-format key.
    return Table("WARRANT", {Text("NT001", kFieldName, true), Text("NT002", kName, true), Text("NT003", 0)},
                 {"NT001", "NT002"});
}

TableDef Admmq() {
    // Print formats of a program's vouchers by voucher kind ("****": every kind).
    return Table("ADMMQ",
                 WithAudit({Text("MQ001", kProgramCode, true), Text("MQ002", kFieldName, true),
                            Text("MQ003", kName), Text("MQ004", kName)}),
                 {"MQ001", "MQ002"});
}

TableDef Efsmc() {
    // The same kept by the electronic form system (SYS174 "Y").
    return Table("EFSMC",
                 WithAudit({Text("MC001", kProgramCode, true), Text("MC002", kFieldName, true),
                            Text("MC006", kName), Text("MC009", kName)}),
                 {"MC001", "MC002"});
}

TableDef Attach() {
    // Attachments of records, by program, company and the record's joined key values.
    return Table("ATTACH",
                 {Text("Parent", kProgramCode, true), Text("CompanyID", 10, true),
                  Text("KeyValues", 255, true), Integer("SeqNo", true), Text("UserID", 10), Text("Type", 10),
                  Text("FileName", 255), Text("DocID", 40), Text("Revision", 10), Text("AddDate", 8),
                  Text("AddTime", 6), Text("KeyFields", 255)},
                 {"Parent", "CompanyID", "KeyValues", "SeqNo"});
}

TableDef Numfd() {
    // Digit definitions of numeric fields, grouped by what LoadNumberDefinitions asks for.
    return Table("NUMFD",
                 WithAudit({Text("FD001", kFieldName, true), Text("FD002", kFieldName, true),
                            Integer("FD003"), Integer("FD004")}),
                 {"FD001", "FD002"});
}

TableDef Cmsmf() {
    // Currencies with the digits of price, amount, unit cost and cost amount.
    return Table("CMSMF",
                 WithAudit({Text("MF001", 4, true), Text("MF002", kFieldName), Integer("MF003"),
                            Integer("MF004"), Integer("MF005"), Integer("MF006")}),
                 {"MF001"});
}

TableDef Docus() {
    // Saved query schemes of a user and program: his own, served by pvdConSave and the scheme calls.
    return Table(
        "DOCUS",
        {Text("NCONDITION", 20, true), Text("CREATOR", 10, true), Text("PROGRAMME", kProgramCode, true),
         Text("CREATE_DATE", 8), Text("VCONDITION", 0), Integer("ActivePage")},
        {"NCONDITION", "CREATOR", "PROGRAMME"});
}

TableDef F2Link() {
    // Lookup windows of user-defined fields: link kind and reference file id to table code and window.
    return Table("F2LINK",
                 {Text("LK001", 1, true), Text("LK002", kFieldName, true), Text("LK003", kFieldName, true),
                  Text("LK004", kFieldName), Integer("LK005")},
                 {"LK001", "LK002", "LK003"});
}

TableDef ApplyTokens() {
    // The saves a client made with a token, so that one whose answer was lost with the connection is
    // answered again instead of being applied twice. Written in the transaction of the save itself.
    return Table("APPLY_TOKENS",
                 {Text("TOKEN", 64, true), Text("USER_ID", 10, true), Text("APPLIED", 17, true),
                  Text("ANSWER", 0, true)},
                 {"TOKEN"});
}

// The record history: written by the schema's triggers, read only through the calls of a session.
TableDef History() {
    return HistoryTable();
}

// The reach of each table by client SQL (TableDef::reach): the ERP's tables of the company are
// shared by its users; rows of one user are his alone; the server's bookkeeping is its own.
TableDef Shared(TableDef table) {
    table.reach = ClientReach::Company;
    return table;
}

TableDef OwnRows(TableDef table, std::string ownerColumn) {
    table.reach = ClientReach::OwnRows;
    table.ownerColumn = std::move(ownerColumn);
    return table;
}

TableDef ServerOnly(TableDef table) {
    table.reach = ClientReach::Never;
    return table;
}

}  // namespace

const std::vector<TableDef>& CompanyTables() {
    static const std::vector<TableDef> tables = {
        Shared(Cmsmr()),           Shared(Admmb()),
        Shared(Admmr()),           Shared(Admnh()),
        Shared(Admtk()),           Shared(Admtl()),
        Shared(Admmd()),           Shared(Warrant()),
        Shared(Attach()),          Shared(Numfd()),
        Shared(Cmsmf()),           Shared(F2Link()),
        Shared(Admtq()),           Shared(Admmq()),
        Shared(Efsmc()),           OwnRows(Docus(), "CREATOR"),
        ServerOnly(ApplyTokens()), ServerOnly(RowCountsTable()),
        ServerOnly(History()),
    };
    return tables;
}

const TableDef* ClientTable(std::string_view name) {
    const TableDef* table = FindTable(CompanyTables(), name);
    return table && table->reach == ClientReach::Company ? table : nullptr;
}

const std::vector<std::string>& CountedCompanyTables() {
    static const std::vector<std::string> names = {"CMSMR"};
    return names;
}

const std::vector<std::string>& HistoryCompanyTables() {
    static const std::vector<std::string> names = {"CMSMR"};
    return names;
}

const std::vector<std::string>& UnrecordedColumns() {
    // The entry itself says who saved and when; the save counter moves with every save.
    static const std::vector<std::string> names = {"MODIFIER", "MODI_DATE", "FLAG"};
    return names;
}

const std::vector<std::string>& ClientTableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> reached;
        for (const TableDef& table : CompanyTables())
            if (table.reach == ClientReach::Company) reached.push_back(table.name);
        return reached;
    }();
    return names;
}

}  // namespace server
