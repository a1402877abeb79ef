// Lookups offered to jobs built on this window: the print format of a voucher kind (ADMMQ, or EFSMC
// under SYS174 "Y"), the default one (only under SYS060 "Y"), and the types and values of the fields
// a link definition ties to another table. Program, kind and key enter the SQL as quoted texts with
// their quotes doubled.
#include "framework/data/Brokers.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"

namespace framework {
namespace {

using platform::Variant;

// Table and columns of the print formats, as SYS174 chooses.
struct PrintFormatTable {
    const char* table;
    const char* program;
    const char* kind;
    const char* format;
    const char* second;
};

PrintFormatTable PrintFormatsOf(TBrokers& broker) {
    return broker.GetSysValue("SYS174") == "Y"
               ? PrintFormatTable{"EFSMC", "MC001", "MC002", "MC006", "MC009"}
               : PrintFormatTable{"ADMMQ", "MQ001", "MQ002", "MQ003", "MQ004"};
}

std::string PrintFormatCondition(const PrintFormatTable& formats, const std::string& program,
                                 const std::string& kind) {
    return std::string(" WHERE ") + formats.program + " = " + QuotedSqlText(program) + " AND (" +
           formats.kind + " = " + QuotedSqlText(kind) + " OR " + formats.kind + " = '****')";
}

// Element `column` of the first answer row; nullopt without rows.
std::optional<Variant> FirstRowValue(const Variant& rows, int column) {
    if (!rows.IsArray() || rows.HighBound() < rows.LowBound()) return std::nullopt;
    const Variant& row = rows[rows.LowBound()];
    if (!row.IsArray() || row.HighBound() - row.LowBound() < column) return std::nullopt;
    return row[row.LowBound() + column];
}

}  // namespace

void TfrmSingle::GetPrintFormat(const std::string& program, const std::string& kind, Variant& answer) {
    const PrintFormatTable formats = PrintFormatsOf(*Broker);
    // The kind's own format comes before the one for every kind ("****" sorts first).
    const Variant rows = Broker->CallService(
        "SimpleSql", Variant::ArrayOf({std::string("SELECT ") + formats.format + " FROM " + formats.table +
                                           PrintFormatCondition(formats, program, kind) + " ORDER BY " +
                                           formats.kind + " DESC",
                                       formats.format, Broker->CompanyDB, "N"}));
    const std::optional<Variant> format = FirstRowValue(rows, 0);
    answer = format ? Variant::ArrayOf({"0", format->ToStr()}) : Variant::ArrayOf({"N", ""});
}

void TfrmSingle::GetDefaultPrintFormat(const std::string& program, const std::string& kind, Variant& answer) {
    answer = Variant::ArrayOf({"N", ""});
    if (Broker->GetSysValue("SYS060") != "Y") return;
    const PrintFormatTable formats = PrintFormatsOf(*Broker);
    try {
        const Variant rows = Broker->CallService(
            "SimpleSql",
            Variant::ArrayOf({std::string("SELECT ") + formats.format + ", " + formats.second + " FROM " +
                                  formats.table + PrintFormatCondition(formats, program, kind) +
                                  " ORDER BY " + formats.kind + " DESC",
                              std::string(formats.format) + "," + formats.second, Broker->CompanyDB, "N"}));
        const std::optional<Variant> format = FirstRowValue(rows, 0);
        const std::optional<Variant> second = FirstRowValue(rows, 1);
        if (format && second) answer = Variant::ArrayOf({format->ToStr(), second->ToStr()});
    } catch (const std::exception&) {
        answer = Variant::ArrayOf({"N", ""});
    }
}

void TfrmSingle::GetLinkedFieldTypes(const std::string& program, const std::string& table, std::string& text,
                                     const std::string& where, const std::string& key,
                                     const std::string& otherTable) {
    text.clear();
    const Variant links = Broker->CallService(
        "SimpleSql", Variant::ArrayOf({"SELECT MR005, MR004, MR007 FROM ADMMR WHERE MR001 = " +
                                           QuotedSqlText(program) + " AND MR002 = " + QuotedSqlText(key),
                                       "MR005,MR004,MR007", Broker->CompanyDB, "N"}));
    if (!links.IsArray()) return;
    for (int i = links.LowBound(); i <= links.HighBound(); ++i) {
        const Variant& link = links[i];
        if (!link.IsArray() || link.HighBound() - link.LowBound() < 2) continue;
        const std::string sourceTable = link[link.LowBound()].ToStr();
        const std::string field = link[link.LowBound() + 1].ToStr();
        const std::string column = link[link.LowBound() + 2].ToStr();
        // The caller's where clause passes the server's client-SQL guard like any condition.
        const Variant rows = Broker->CallService(
            "SimpleSql", Variant::ArrayOf({"SELECT " + column + " FROM " + Broker->CompanyDB + ".." +
                                               (table == sourceTable ? table : otherTable) +
                                               (where.empty() ? "" : " WHERE " + where),
                                           column, Broker->CompanyDB, "N"}));
        const std::optional<Variant> value = FirstRowValue(rows, 0);
        if (!value) continue;
        text += field + "," + (value->IsString() ? "C," : "N,") + value->ToStr() + ";";
    }
}

}  // namespace framework
