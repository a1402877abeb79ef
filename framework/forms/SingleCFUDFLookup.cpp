// Lookups of the user-defined field edits: what F2 offers on an edit "edUDF.." as the company's
// layout sets it up ("DataSource", "RefFileID", "F2Field", "F2FieldID", "RefFieldID", "RefCondID"):
// the common phrases when the edit has no data source or a custom one, else the lookup window of the
// table the validator links to, filtered by the record's fields the layout names.
#include "framework/controls/QvrEdit.h"
#include "framework/data/Brokers.h"
#include "framework/data/FieldText.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/MTDoc.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

#include <vector>

namespace framework {
namespace {

using namespace platform::literals;
using platform::Variant;

// The most record fields a lookup is filtered by.
constexpr size_t kLookupConditions = 10;

// A layout setting of the edit; a value of two NUL characters stands for none.
std::string EditSetting(const TMT_Doc* layout, const std::string& edit, std::string_view tag) {
    if (!layout) return {};
    std::string value = layout->GetComponentSetting(edit, tag);
    return value == std::string_view("\0\0", 2) ? std::string() : value;
}

bool OffersPhrases(const std::string& dataSource) {
    return dataSource.empty() || dataSource == "Custom";
}

// The first "%s" of a language text replaced by `value`.
std::string Formatted(const std::string& pattern, const std::string& value) {
    const size_t at = pattern.find("%s");
    return at == std::string::npos ? pattern : pattern.substr(0, at) + value + pattern.substr(at + 2);
}

}  // namespace

void TfrmSingle::SetUDFHints() {
    TdmSingle* module = SingleModule();
    if (!module) return;
    for (int i = 0; i < module->cdsMain->FieldCount(); ++i) {
        const std::string name = module->cdsMain->Fields(i)->FieldName();
        if (!name.starts_with("UDF")) continue;
        auto* edit = dynamic_cast<TQvBtnDBEdit*>(FindComponent("ed" + name));
        if (!edit) continue;
        std::string hint;
        if (!OffersPhrases(EditSetting(LayoutDoc.get(), edit->Name(), "DataSource"))) {
            GetLangText("TfrmSingle", "sQuery", hint, true, "%s查询"_gb);
            hint = Formatted(hint, edit->Caption());
        } else {
            GetLangText("TfrmSingle", "sHINT_PHRASE", hint, true, "常用语查询"_gb);
        }
        edit->SetButtonHint(hint);
        edit->SetHint("[F2]" + hint);
    }
}

void TfrmSingle::F2Lookup(uint16_t& key, platform::TWinControl* control) {
    TfrmBase::F2Lookup(key, control);
    TdmSingle* module = SingleModule();
    if (module && control && control->Name().starts_with("edUDF")) UDFLookup(*module->cdsMain, *control);
}

void TfrmSingle::UDFLookup(platform::TDataSet& dataSet, platform::TWinControl& control) {
    auto* edit = dynamic_cast<TQvDBEdit*>(&control);
    if (!edit) return;
    const TMT_Doc* layout = LayoutDoc.get();
    const std::string& name = control.Name();
    platform::TField* field = dataSet.FieldByName(edit->DataField());
    if (OffersPhrases(EditSetting(layout, name, "DataSource"))) {
        SetFieldText(field, Broker->GetPhrase(field->Text()), true);
        return;
    }
    const std::string refFile = EditSetting(layout, name, "RefFileID");
    Variant link;
    if (!Broker->CheckValue("F2LINK", "01",
                            Variant::ArrayOf({"1", GetToken(refFile, "-", 1), GetToken(refFile, "-", 2)}),
                            link) ||
        !link.IsArray())
        return;
    std::vector<Variant> conditions(kLookupConditions, Variant(std::string()));
    std::string names = EditSetting(layout, name, "RefCondID");
    for (size_t i = 0; !names.empty() && i < kLookupConditions; ++i)
        conditions[i] = Variant(dataSet.FieldByName(platform::Trim(PopToken(names, ",")))->Text());
    Variant answer;
    Broker->OpenF2Window(link[link.LowBound()].ToStr(), link[link.LowBound() + 1].AsInteger(), answer,
                         EditSetting(layout, name, "F2Field"), EditSetting(layout, name, "F2FieldID"),
                         EditSetting(layout, name, "RefFieldID"), 0, false, false, "",
                         Variant::ArrayOf(std::move(conditions)));
    // A cancelled lookup answers nothing and so empties the field.
    std::string text;
    if (answer.IsArray()) {
        const Variant& values = answer[answer.LowBound()];
        if (values.IsArray())
            for (int i = values.LowBound(); i <= values.HighBound(); ++i)
                text += (i == values.LowBound() ? "" : ",") + values[i].ToStr();
    }
    SetFieldText(field, text, true);
}

}  // namespace framework
