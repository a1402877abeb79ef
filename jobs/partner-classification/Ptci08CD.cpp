#include "jobs/partner-classification/Ptci08CD.h"

#include "framework/kernel/LibStrs.h"
#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringFields.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/PropertyBuilder.h"

#include <string>

namespace jobs {
namespace {

using platform::TField;

// One persistent field of cdsMain; an empty label leaves the field name, a width of 0 the kind's.
struct FieldDesign {
    const char* name;
    int size;  ///< 0: a floating field
    const char* label;
    int displayWidth;
    bool visible;
};

constexpr FieldDesign kTableFields[] = {
    {"MR001", 1, "分类方式", 12, true},
    {"MR002", 6, "编号", 10, true},
    {"MR003", 10, "简称", 14, true},
    {"MR004", 50, "全称", 50, true},
    {"MR005", 255, "备注", 20, true},
    {"COMPANY", 10, "", 0, false},
    {"CREATOR", 10, "", 0, false},
    {"USR_GROUP", 10, "", 0, false},
    {"CREATE_DATE", 17, "", 23, false},
    {"MODIFIER", 10, "", 0, false},
    {"MODI_DATE", 17, "", 23, false},
    {"FLAG", 0, "", 0, false},
};

// The earlier revision's table carries only the first six of each kind of user-defined column.
constexpr int kUserFieldsPerGroup = framework::kCurrentRevision ? 12 : 6;

std::string UserFieldName(int number) {
    return "UDF" + framework::ZeroPadInt(2, number);
}

}  // namespace

QVR_PUBLISHED(TdmPtci08, p) {}

TdmPtci08::TdmPtci08(platform::TComponent* owner) : TdmSingle(owner) {
    SetName("dmPtci08");
    MIDAS->SetServerName("VerAR01I.Class1");
    cdsMain->SetProviderName("pvdMain");

    const auto add = [this](const std::string& name, int size, const std::string& label, int displayWidth,
                            bool visible) {
        TField* field = size > 0 ? static_cast<TField*>(new platform::TStringField(this))
                                 : static_cast<TField*>(new platform::TFloatField(this));
        field->SetName("cdsMain" + name);
        field->SetFieldName(name);
        if (size > 0) field->SetSize(size);
        if (!label.empty()) field->SetDisplayLabel(label);
        if (displayWidth > 0) field->SetDisplayWidth(displayWidth);
        field->SetVisible(visible);
        field->SetDataSet(cdsMain);
        return field;
    };
    for (const FieldDesign& design : kTableFields)
        add(design.name, design.size, *design.label ? platform::DesignText(design.label) : std::string(),
            design.displayWidth, design.visible);
    // UDF01..06, UDF51..56, then UDF07..12, UDF57..62: the order of the table's columns.
    for (int first : {1, 7}) {
        if (first > kUserFieldsPerGroup) break;
        for (int i = first; i < first + 6; ++i) add(UserFieldName(i), 255, "", first == 1 ? 20 : 0, false);
        for (int i = first + 50; i < first + 56; ++i) add(UserFieldName(i), 0, "", 0, false);
    }

    TField* code = cdsMain->FieldByName("MR002");
    code->OnValidate = platform::MakeMethod(this, "cdsMainMR002Validate", &TdmPtci08::cdsMainMR002Validate);
    TField* shortName = cdsMain->FieldByName("MR003");
    shortName->OnValidate =
        platform::MakeMethod(this, "cdsMainMR003Validate", &TdmPtci08::cdsMainMR003Validate);

    auto* controlTypes = cdsMain->ControlType();
    controlTypes->Add("MR001;CustomEdit;cboMR001G");
}

void TdmPtci08::InitNewRecord() {
    TdmSingle::InitNewRecord();
    // A channel, unless the shell's presets or the values kept from the last record chose a kind.
    TField* kind = cdsMain->FieldByName("MR001");
    if (kind->AsString().empty()) kind->SetAsString("1");
}

void TdmPtci08::cdsMainMR002Validate(TField* sender) {
    CheckDuplicateKey(sender, "CMSMR", "E", "MR001,MR002", "01");
}

void TdmPtci08::cdsMainMR003Validate(TField* sender) {
    // The short name's own dataset: an import enters its rows into a copy of cdsMain's fields.
    platform::TDataSet* dataSet = sender->DataSet();
    TField* fullName = dataSet ? dataSet->FindField("MR004") : nullptr;
    if (fullName && dataSet->State() == platform::dsInsert && fullName->AsString().empty())
        fullName->SetAsString(sender->AsString());
}

}  // namespace jobs
