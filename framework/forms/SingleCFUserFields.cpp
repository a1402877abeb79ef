// The user-defined fields of the single-table window: their editors bound to the UDF columns the main
// dataset has, labelled as the company named them; the values the server computes for new records
// and anew when a source field changes; the company's layout of the grid.
#include "framework/controls/FDBGrid.h"
#include "framework/controls/QvrEdit.h"
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/display/libUDF.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/kernel/Revision.h"
#include "framework/language/MTDoc.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

#include <optional>
#include <set>

namespace framework {
namespace {

using namespace platform::literals;
using platform::Variant;

constexpr int kUserFieldNumbers = 100;

// Marks a source field as being recomputed from, until the recomputation ends in any way.
struct FieldInProgress {
    FieldInProgress(std::set<const platform::TField*>& inProgress, const platform::TField* changed)
        : fields(inProgress), field(changed) {}
    FieldInProgress(const FieldInProgress&) = delete;
    FieldInProgress& operator=(const FieldInProgress&) = delete;
    ~FieldInProgress() { fields.erase(field); }

    std::set<const platform::TField*>& fields;
    const platform::TField* field;
};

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

// ---- values computed by the server

void TfrmSingle::HookUserFieldSources() {
    TdmSingle* module = SingleModule();
    if (!module || !kCurrentRevision) return;
    UDFDefinitions = LoadUDFDefinitions(*Broker, Broker->ProgramID, "Z01", TUDFMode::WithSources,
                                        *module->cdsMain, Broker->ServerValue("M11_TABLE"));
    for (TUDFField& definition : UDFDefinitions->Items)
        for (TUDFRelatedField& source : definition.RelatedFields) {
            if (!source.Field) continue;
            source.SavedOnChange = source.Field->OnChange;
            source.Field->OnChange =
                platform::MakeMethod(this, "UDFSourceChanged", &TfrmSingle::UDFSourceChanged);
        }
}

void TfrmSingle::ApplyUserFieldDefaults() {
    TdmSingle* module = SingleModule();
    if (!module) return;
    // Loaded for every new record: an administrator's change counts from the next one.
    const std::unique_ptr<TUDFFields> definitions =
        LoadUDFDefinitions(*Broker, Broker->ProgramID, "Z01", TUDFMode::WithoutSources, *module->cdsMain,
                           Broker->ServerValue("M11_TABLE"));
    FillNewRecordUDF(*module->cdsMain, *definitions, *Broker);
}

void TfrmSingle::QueryUDFValue(const TUDFField& definition, const Variant& values, std::string& text) {
    std::vector<Variant> sources;
    for (const TUDFRelatedField& source : definition.RelatedFields) {
        if (source.Field) {
            sources.emplace_back(source.Field->AsString());
            continue;
        }
        // "TABLE.FIELDx": the field part names the value.
        const size_t dot = source.Spec.find('.');
        const std::string name = dot == std::string::npos || source.Spec.size() < dot + 2
                                     ? std::string()
                                     : source.Spec.substr(dot + 1, source.Spec.size() - dot - 2);
        std::string value;
        if (values.DimCount() == 2 && !name.empty())
            for (int i = values.LowBound(2); i <= values.HighBound(2); ++i)
                if (platform::SameText(values.GetElement({values.LowBound(1), i}).ToStr(), name))
                    value = values.GetElement({values.LowBound(1) + 1, i}).ToStr();
        sources.emplace_back(value);
    }
    text = QueryUDFData(*Broker, definition, Variant::ArrayOf(std::move(sources))).value_or("");
}

void TfrmSingle::UDFSourceChanged(platform::TField* field) {
    TdmSingle* module = SingleModule();
    if (!module || !field || field->DataSet() != module->cdsMain || !UDFDefinitions ||
        UDFDefinitions->Empty())
        return;
    // A definition whose target feeds its own sources would recompute without end.
    if (!recomputing_.insert(field).second) return;
    const FieldInProgress inProgress{recomputing_, field};
    TUDFAssignment assignment(*Broker);
    for (const TUDFField& definition : UDFDefinitions->Items) {
        platform::TField* target = module->cdsMain->FindField(definition.FieldName);
        if (!target || !definition.DependsOn(field)) continue;
        std::string text;
        try {
            QueryUDFValue(definition, Variant(), text);
        } catch (const platform::Exception& failure) {
            // The value the server could not give stays as it was.
            WriteAlertLog(Broker->ProgramID, "SingleCF-UDF:" + failure.Message());
            continue;
        }
        assignment.Assign(*target, text);
    }
}

// ---- the company's layout

void TfrmSingle::LoadFormLayout() {
    TfrmBase::LoadFormLayout();
    if (LayoutDoc)
        LayoutDoc->ApplyGridLayout(*gdHead,
                                   [this](const LayoutProblem& problem) { LogSkippedLayoutStep(problem); });
}

}  // namespace framework
