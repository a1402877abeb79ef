/*
 * Loads user-defined field definitions from the server and writes their computed values into
 * records. LoadUDFDefinitions runs one SQL statement through the broker's "SimpleSql". It turns
 * each answer row into a definition and resolves its ";"-separated sources to fields of the main
 * dataset. QueryUDFData asks the server for one definition's value from the sources' current
 * texts, and TUDFAssignment writes that value into the target field. FillNewRecordUDF chains these
 * steps over every definition, so a refused value is shown once and server failures are only
 * logged.
 */
#include "framework/display/libUDF.h"

#include "framework/data/Brokers.h"
#include "framework/data/FieldText.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/LangMessage.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"

namespace framework {
namespace {

using platform::Variant;

std::string RowText(const Variant& row, int column) {
    // A column beyond the row's bounds gives an empty text: a row with bounds 0..1 has no column
    // 2, since 1 - 0 < 2.
    if (!row.IsArray() || row.HighBound() - row.LowBound() < column) return {};
    return row.GetElement({row.LowBound() + column}).ToStr();
}

// TL012 holds the sources text, so the modes select definitions with or without sources; All adds
// the neutral " 1=1 ".
std::string ModeFilter(TUDFMode mode) {
    switch (mode) {
        case TUDFMode::WithSources:
            return " TL012 <> '' ";
        case TUDFMode::WithoutSources:
            return " TL012 = '' ";
        case TUDFMode::All:
            break;
    }
    return " 1=1 ";
}

}  // namespace

bool TUDFField::DependsOn(const platform::TField* field) const {
    // A null field never matches, not even an unresolved source whose Field is also null.
    for (const TUDFRelatedField& source : RelatedFields)
        if (field && source.Field == field) return true;
    return false;
}

Variant TUDFField::SourceValues() const {
    std::vector<Variant> values;
    for (const TUDFRelatedField& source : RelatedFields)
        values.emplace_back(source.Field ? source.Field->AsString() : std::string());
    return Variant::ArrayOf(std::move(values));
}

platform::TField* ResolveUDFSource(std::string_view source, const platform::TDataSet& mainDataSet,
                                   const std::string& mainTable) {
    const size_t dot = source.find('.');
    // Example: source "T.F1x" with mainTable "T" gives dot 1 and takes 5 - 1 - 2 = 2 characters
    // from index 2, "F1"; "T." or another table gives nullptr.
    if (dot == std::string_view::npos || source.substr(0, dot) != mainTable || source.size() < dot + 2)
        return nullptr;
    // The closing character ends every source text, whatever it is.
    return mainDataSet.FindField(std::string(source.substr(dot + 1, source.size() - dot - 2)));
}

std::unique_ptr<TUDFFields> LoadUDFDefinitions(TBrokers& broker, const std::string& program,
                                               const std::string& kind, TUDFMode mode,
                                               const platform::TDataSet& mainDataSet,
                                               const std::string& mainTable) {
    // The columns come back as TL006, TL013 and TL012, read below as target field, value query and
    // sources, in TL011 order.
    const std::string sql =
        " SELECT TL006,TL013,TL012 FROM $$ADMTK ADMTK  LEFT JOIN $$ADMTL ADMTL ON TK001 = TL001 AND TL010 = "
        "'Y' "
        " WHERE " +
        ModeFilter(mode) + " AND TK003 = 'Y' AND TL005 = " + QuotedSqlText(kind) +
        " AND TL003 = " + QuotedSqlText(program) + " ORDER BY TL011 ";
    const Variant rows =
        broker.CallService("SimpleSql", Variant::ArrayOf({sql, "TL006,TL013,TL012", broker.CompanyDB, "N"}));
    auto definitions = std::make_unique<TUDFFields>();
    // An answer that is not an array gives an empty set rather than nullptr.
    if (!rows.IsArray()) return definitions;
    for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
        const Variant& row = rows.GetElement({i});
        TUDFField& definition = definitions->Items.emplace_back();
        definition.FieldName = RowText(row, 0);
        definition.ValueQuery = RowText(row, 1);
        std::string sources = RowText(row, 2);
        // Every source becomes an entry even when it does not resolve, so SourceValues keeps the
        // listed order.
        while (!sources.empty()) {
            const std::string source = PopToken(sources, ";");
            definition.RelatedFields.push_back(
                {source, ResolveUDFSource(source, mainDataSet, mainTable), {}});
        }
    }
    return definitions;
}

std::optional<std::string> QueryUDFData(TBrokers& broker, const TUDFField& definition,
                                        const Variant& sourceValues) {
    const Variant answer = broker.CallService(
        "QueryUDFData", Variant::ArrayOf({definition.ValueQuery, "", broker.CompanyDB, "N", sourceValues}));
    // Only the first value of the first row is used; an empty answer or an empty first row gives
    // nullopt.
    if (!answer.IsArray() || answer.HighBound() < answer.LowBound()) return std::nullopt;
    const Variant& first = answer.GetElement({answer.LowBound()});
    if (!first.IsArray() || first.HighBound() < first.LowBound()) return std::nullopt;
    return first.GetElement({first.LowBound()}).ToStr();
}

bool TUDFAssignment::Assign(platform::TField& target, const std::string& text) {
    try {
        SetFieldText(&target, text, true);
        return true;
    } catch (const platform::Exception&) {
        // Only the first refusal per TUDFAssignment object is shown; later ones just return false.
        if (reported_) return false;
        reported_ = true;
        const std::string message =
            GetLangMessage(dtClient, "TfrmSingle", "sUDFError",
                           platform::DesignText("自定义栏位(%s)赋值错误，可能是类型不匹配！！"));
        broker_.ShowMsg("E", "000032",
                        {Variant(platform::StringReplaceAll(message, "%s", target.DisplayLabel()))});
        return false;
    }
}

void FillNewRecordUDF(platform::TDataSet& dataSet, const TUDFFields& definitions, TBrokers& broker) {
    // One assignment object serves the whole pass, so a record shows at most one assignment error.
    TUDFAssignment assignment(broker);
    for (const TUDFField& definition : definitions.Items) {
        platform::TField* target = dataSet.FindField(definition.FieldName);
        if (!target) continue;
        try {
            if (const auto value = QueryUDFData(broker, definition, definition.SourceValues()))
                assignment.Assign(*target, *value);
        } catch (const platform::Exception& failure) {
            // A new record without this value is still one the user can fill in.
            WriteAlertLog(broker.ProgramID, "libUDF:" + failure.Message());
        }
    }
}

}  // namespace framework
