// The user-defined fields of the single-table window: their editors bound to the UDF columns the main
// dataset has, labelled as the company named them.
#include "framework/controls/QvrEdit.h"
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/MTDoc.h"
#include "framework/controls/FDBGrid.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

#include <optional>

namespace framework {
namespace {

using namespace platform::literals;
using platform::Variant;

constexpr int kUserFieldNumbers = 100;

// The company's names of its user-defined fields: rows [field, GB name, English name].
class UserFieldLabels {
  public:
    UserFieldLabels(TBrokers& broker, bool chinese) : broker_(broker), chinese_(chinese) {}

    /// The company's name for the field; nullopt when it has none.
    std::optional<std::string> Find(const std::string& fieldName) {
        if (!rows_) Load();
        if (!rows_->IsArray()) return std::nullopt;
        for (int i = rows_->LowBound(); i <= rows_->HighBound(); ++i) {
            const Variant& row = rows_->GetElement({i});
            if (!row.IsArray() || row.HighBound() - row.LowBound() < 2) continue;
            if (row.GetElement({row.LowBound()}).ToStr() == fieldName)
                return row.GetElement({row.LowBound() + (chinese_ ? 1 : 2)}).ToStr();
        }
        return std::nullopt;
    }

  private:
    void Load() {
        rows_.emplace();
        broker_.QueryData("ADMMD", "03", Variant::ArrayOf({broker_.ServerValue("M11_TABLE")}), *rows_);
    }

    TBrokers& broker_;
    const bool chinese_;
    std::optional<Variant> rows_;
};

}  // namespace

void TfrmSingle::SetupUserFields() {
    TdmSingle* module = SingleModule();
    if (!module) return;
    const std::string codePage = UICodePage();
    UserFieldLabels labels(*Broker, codePage == "950" || codePage == "936");
    int bound = 0;
    for (int number = 1; number <= kUserFieldNumbers; ++number) {
        const std::string name = "UDF" + ZeroPadInt(2, number);
        auto* edit = dynamic_cast<TQvDBEdit*>(FindComponent("ed" + name));
        platform::TField* field = module->cdsMain->FindField(name);
        if (!edit || !field) continue;
        ++bound;
        edit->SetDataSource(module->dsMain);
        edit->SetDataField(name);
        edit->SetVisible(true);
        auto* combo = dynamic_cast<TQvDBComboBox*>(FindComponent("cbo" + name));
        if (combo) {
            combo->SetDataSource(module->dsMain);
            combo->SetDataField(name);
            combo->SetLeft(-1000);
        }
        field->SetVisible(false);

        std::string label;
        if (const std::optional<std::string> named = labels.Find(name)) {
            label = *named;
        } else {
            // A design text: the form's conversion and the module's field translation follow.
            GetLangText("TfrmSingle", "sUdfFieldDisplay", label, false, "自定义项%d"_gb);
            label = ReplaceAll(label, "%d", std::to_string(bound));
        }
        field->SetDisplayLabel(label);
        edit->SetCaption(label);
        if (combo) combo->SetCaption(label);
    }
}

void TfrmSingle::LoadFormLayout() {
    TfrmBase::LoadFormLayout();
    if (LayoutDoc) LayoutDoc->ApplyGridLayout(*gdHead);
}

}  // namespace framework
