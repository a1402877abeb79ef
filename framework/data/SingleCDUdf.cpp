// Defaults of user-defined fields for a new row: the program's definitions without source fields
// (ADMTK/ADMTL, kind "Z01"), each value computed by the server.
#include "framework/data/Brokers.h"
#include "framework/data/FieldText.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/LangMessage.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"

namespace framework {

using platform::Variant;

namespace {

struct UdfDefinition {
    std::string target;
    std::string valueQuery;
    /// "TABLE.FIELD" plus one closing character each.
    std::vector<std::string> sources;
};

// The definitions of `program` whose values depend on no field of the row.
std::vector<UdfDefinition> LoadNewRowDefinitions(TBrokers& broker, const std::string& program) {
    const std::string sql =
        " SELECT TL006,TL013,TL012 FROM $$ADMTK ADMTK  LEFT JOIN $$ADMTL ADMTL ON TK001 = TL001 AND TL010 = "
        "'Y' "
        " WHERE  TL012 = ''  AND TK003 = 'Y' AND TL005 = " +
        QuotedSqlText("Z01") + " AND TL003 = " + QuotedSqlText(program) + " ORDER BY TL011 ";
    const Variant rows =
        broker.CallService("SimpleSql", Variant::ArrayOf({sql, "TL006,TL013,TL012", broker.CompanyDB, "N"}));
    std::vector<UdfDefinition> definitions;
    if (!rows.IsArray()) return definitions;
    for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
        const Variant& row = rows.GetElement({i});
        if (!row.IsArray() || row.HighBound() - row.LowBound() < 2) continue;
        const int low = row.LowBound();
        definitions.push_back({row.GetElement({low}).ToStr(), row.GetElement({low + 1}).ToStr(),
                               radical_detail::SplitNames(row.GetElement({low + 2}).ToStr(), ";")});
    }
    return definitions;
}

}  // namespace

void TdmSingle::ApplyUserDefinedDefaults() {
    if (!Broker) return;
    std::vector<UdfDefinition> definitions;
    try {
        definitions = LoadNewRowDefinitions(*Broker, Broker->ProgramID);
    } catch (const platform::Exception& failure) {
        // A new row without these defaults is still a row the user can fill in.
        WriteAlertLog(ProgramCode(), "SingleCD-UDF:" + failure.Message());
        return;
    }
    bool reported = false;
    for (const UdfDefinition& definition : definitions) {
        std::vector<Variant> sourceValues;
        for (const std::string& source : definition.sources) {
            // "TABLE.FIELD" and a closing character: only fields of the main table count.
            const size_t dot = source.find('.');
            const platform::TField* field =
                dot != std::string::npos && source.compare(0, dot, MainTable) == 0 && source.size() > dot + 1
                    ? cdsMain->FindField(source.substr(dot + 1, source.size() - dot - 2))
                    : nullptr;
            sourceValues.emplace_back(field ? field->AsString() : std::string());
        }
        platform::TField* target = cdsMain->FindField(definition.target);
        if (!target) continue;
        Variant answer;
        try {
            answer = Broker->CallService("QueryUDFData",
                                         Variant::ArrayOf({definition.valueQuery, "", Broker->CompanyDB, "N",
                                                           Variant::ArrayOf(std::move(sourceValues))}));
        } catch (const platform::Exception& failure) {
            WriteAlertLog(ProgramCode(), "SingleCD-UDF:" + failure.Message());
            continue;
        }
        if (!answer.IsArray() || answer.HighBound() < answer.LowBound()) continue;
        const Variant& first = answer.GetElement({answer.LowBound()});
        if (!first.IsArray() || first.HighBound() < first.LowBound()) continue;
        try {
            SetFieldText(target, first.GetElement({first.LowBound()}).ToStr(), true);
        } catch (const platform::Exception&) {
            // One message per new row: the user learns the definitions do not fit, once.
            if (reported) continue;
            reported = true;
            const std::string text =
                GetLangMessage(dtClient, "TfrmSingle", "sUDFError",
                               platform::DesignText("自定义栏位(%s)赋值错误，可能是类型不匹配！！"));
            Broker->ShowMsg("E", "000032",
                            {Variant(platform::StringReplaceAll(text, "%s", target->DisplayLabel()))});
        }
    }
}

}  // namespace framework
