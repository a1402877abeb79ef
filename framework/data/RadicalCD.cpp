/*
 * Implements the root data module. The constructor creates the owned connections and the
 * saved-condition dataset. It maintains the audit columns and the FLAG save counter of rows being
 * inserted or edited. It fills null fields, shows, labels and translates fields, and serves the
 * field text handlers through FieldTextContext, which forwards each question to the module, its
 * broker or its form host.
 */
#include "framework/data/RadicalCD.h"

#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/FieldText.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/language/LangMessage.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/ObjectBroker.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/PropertyBuilder.h"

#include <array>

namespace framework {

using platform::TDataSet;
using platform::TField;
using radical_detail::FlagValue;

QVR_PUBLISHED(TdmRadical, p) {}

namespace {

// One audit column: its field name, the language key of its label, and the label used when no
// translation exists.
struct AuditColumn {
    std::string_view name;
    std::string_view labelKey;
    std::string_view defaultLabel;  // UTF-8 design text
};

// IsAuditField and LabelAuditFields both read this table, so adding a column here makes it an
// audit field and gives it a label.
constexpr std::array<AuditColumn, 7> kAuditColumns{{
    {"COMPANY", "sCompany", "公司编号"},
    {"CREATOR", "sCreator", "录入者"},
    {"USR_GROUP", "sGroup", "组编号"},
    {"CREATE_DATE", "sCreateDate", "录入日期"},
    {"MODIFIER", "sModifier", "更改者"},
    {"MODI_DATE", "sModiDate", "更改日期"},
    {"FLAG", "sFlag", "标识"},
}};

// Audit writes lift the read-only flag and enter numbers through their edit text.
void WriteIfPresent(TDataSet& dataSet, std::string_view name, const std::string& text) {
    // A dataset without the column is skipped silently; only FLAG is required.
    if (TField* field = dataSet.FindField(name)) SetFieldText(field, text, true);
}

bool IsStringOrMemo(const TField& field) {
    switch (field.DataType()) {
        case platform::ftString:
        case platform::ftFixedChar:
        case platform::ftMemo:
        case platform::ftFmtMemo:
            return true;
        default:
            return false;
    }
}

}  // namespace

// FieldTextContext is a base listed before TFieldTextHandlers, so it is constructed first and the
// handlers receive a host that already exists.
TdmRadical::TdmRadical(platform::TComponent* owner)
    : TComponent(owner),
      FieldTextContext(*this),
      TFieldTextHandlers(static_cast<TFieldTextHost&>(*this), this) {
    SOB = new platform::TSimpleObjectBroker(this);
    SOB->SetName("SOB");

    MIDAS = new platform::TSocketConnection(this);
    MIDAS->SetName("MIDAS");
    MIDAS->SetSupportCallbacks(false);
    // Job modules name their server; this is the one every job of the ERP uses.
    MIDAS->SetServerName(kServerProgId);

    cdsSaveCondition = new platform::TwwClientDataSet(this);
    cdsSaveCondition->SetName("cdsSaveCondition");
    // The index over NCONDITION, CREATOR and PROGRAMME is made current on the next line and orders
    // the saved conditions.
    cdsSaveCondition->AddIndex("Index1", "NCONDITION;CREATOR;PROGRAMME");
    cdsSaveCondition->SetIndexName("Index1");
    cdsSaveCondition->SetProviderName("pvdConSave");
    // The saved conditions are fetched from provider pvdConSave through the application server
    // connection.
    cdsSaveCondition->SetRemoteServer(MIDAS);
    cdsSaveCondition->SetValidateWithMask(true);

    scLookUpData = new platform::TSocketConnection(this);
    scLookUpData->SetName("scLookUpData");
    scLookUpData->SetServerName(kLookupServerProgId);
    scLookUpData->SetServerGUID("{BB19C8CE-93C6-11D2-B924-0080C8938389}");
    // Starts at the local address; ConnectLookupServer later points it at MIDAS's address and
    // port.
    scLookUpData->SetAddress(platform::TSocketConnection::kLocalAddress);
    scLookUpData->SetSupportCallbacks(false);
}

TdmRadical::~TdmRadical() = default;

std::string TdmRadical::ToScreen(const std::string& text) const {
    return formHost_ ? formHost_->DesignToScreen(text) : text;
}

std::string TdmRadical::ToDesign(const std::string& text) const {
    return formHost_ ? formHost_->ScreenToDesign(text) : text;
}

std::string TdmRadical::ProgramCode() const {
    return Broker ? Broker->ProgramID : std::string();
}

// ---- audit columns

void TdmRadical::SetAuditFields(TDataSet* dataSet) {
    if (!dataSet) return;
    const platform::TDataSetState state = dataSet->State();
    if (state != platform::dsInsert && state != platform::dsEdit) return;
    // FLAG is fetched by FieldByName, unlike the optional audit columns, because the save counter
    // is read and written on every call.
    TField* flag = dataSet->FieldByName("FLAG");
    const int64_t saves = FlagValue(*flag);
    // A negative FLAG marks a change not yet applied: its audit values are already written.
    if (saves < 0) return;
    const std::string user = Broker ? Broker->UserID : std::string();
    // Audit dates are time stamps YYYYMMDDhhnnsszzz, as the server stamps them when it applies the row:
    // the server's date, the time of now.
    const std::string stamp =
        Today.empty() ? Today : Today + platform::FormatDateTime("hhnnsszzz", platform::Now());
    if (state == platform::dsInsert) {
        WriteIfPresent(*dataSet, "COMPANY", Broker ? Broker->CompanyID : std::string());
        WriteIfPresent(*dataSet, "CREATOR", user);
        WriteIfPresent(*dataSet, "CREATE_DATE", stamp);
        WriteIfPresent(*dataSet, "USR_GROUP", Broker ? Broker->UserGroup : std::string());
        // Every inserted row starts at -1, marking it as saved once and not yet applied.
        SetFieldText(flag, "-1", true);
    } else {
        WriteIfPresent(*dataSet, "MODIFIER", user);
        WriteIfPresent(*dataSet, "MODI_DATE", stamp);
        // A row applied with FLAG 5 becomes -6 when edited; FLAG 998 becomes -999.
        SetFieldText(flag, std::to_string(-((saves + 1) % 1000)), true);
    }
}

void TdmRadical::FillNullFields(TDataSet* dataSet) {
    if (!dataSet) return;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        TField* field = dataSet->Fields(i);
        // Calculated fields and fields that already hold a value are left untouched.
        if (field->IsCalculated() || !field->IsNull()) continue;
        std::string text;
        switch (field->DataType()) {
            case platform::ftString:
            case platform::ftFixedChar:
            case platform::ftWideString:
                break;
            case platform::ftSmallint:
            case platform::ftInteger:
            case platform::ftFloat:
                text = "0";
                break;
            default:
                // Other types, such as dates, stay null.
                continue;
        }
        // Filling in is no entry of the user's: the field's own validation stays out of it.
        const platform::TMethod validate = field->OnValidate;
        field->OnValidate = platform::TMethod();
        try {
            SetFieldText(field, text, true);
        } catch (...) {
            // The handler is restored on the failure path as well, and the error is then raised
            // again.
            field->OnValidate = validate;
            throw;
        }
        field->OnValidate = validate;
    }
}

// A case-insensitive scan over the seven names in kAuditColumns.
bool TdmRadical::IsAuditField(std::string_view fieldName) {
    for (const AuditColumn& column : kAuditColumns)
        if (platform::SameText(column.name, fieldName)) return true;
    return false;
}

void TdmRadical::ShowAuditFields(TDataSet* dataSet, bool show) {
    if (!dataSet) return;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        TField* field = dataSet->Fields(i);
        if (!IsAuditField(field->FieldName())) continue;
        field->SetVisible(show);
        // Visibility and read-only follow the same flag: shown audit columns cannot be edited,
        // while hidden ones have read-only cleared.
        field->SetReadOnly(show);
    }
}

void TdmRadical::LabelAuditFields(TDataSet* dataSet) {
    if (!dataSet) return;
    for (const AuditColumn& column : kAuditColumns) {
        TField* field = dataSet->FindField(column.name);
        if (!field) continue;
        // The label comes from the language message for the column's key, with the table's design
        // text as fallback.
        field->SetDisplayLabel(GetLangMessage(dtClient, "TdmRadical", std::string(column.labelKey),
                                              platform::DesignText(column.defaultLabel)));
        // Only the two date columns get the date-time text handler.
        if (column.name == "CREATE_DATE" || column.name == "MODI_DATE")
            BindFieldHandler(*field, "DateTimeFieldGetText");
    }
}

void TdmRadical::TranslateFields() {
    for (int c = 0; c < ComponentCount(); ++c) {
        // Only client datasets owned by the module are handled; other components are skipped.
        auto* dataSet = dynamic_cast<platform::TClientDataSet*>(Components(c));
        if (!dataSet) continue;
        // Held while each dataset's fields are relabelled.
        DisabledControls controls(*dataSet);
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TField* field = dataSet->Fields(i);
            // Every field is relabelled through the form's conversion, whatever its type.
            field->SetDisplayLabel(ToScreen(field->DisplayLabel()));
            if (!IsStringOrMemo(*field)) continue;
            // Handlers a job module already bound are kept; only missing ones are filled in.
            if (!field->OnGetText) BindFieldHandler(*field, "DOGetText");
            if (!field->OnSetText) BindFieldHandler(*field, "DOSetText");
        }
    }
}

// ---- what the field text handlers ask of the module

namespace radical_detail {

int FieldTextContext::DateStyle() const {
    return dataModule_.DateStyle;
}

std::string FieldTextContext::DateSeparator() const {
    return dataModule_.DateSeparator;
}

void FieldTextContext::ShowError(std::string_view code, const std::vector<platform::Variant>& args) {
    // Without a broker the error is not shown.
    if (dataModule_.Broker) dataModule_.Broker->ShowMsg("E", code, args);
}

std::string FieldTextContext::SysValue(std::string_view name) const {
    return dataModule_.Broker ? dataModule_.Broker->GetSysValue(name) : std::string();
}

platform::Variant FieldTextContext::OpenF2Window(std::string_view table, int32_t windowNo, bool flagA,
                                                 bool flagB, const platform::Variant& conditions) {
    if (!dataModule_.Broker) return {};
    platform::Variant result;
    // Returns an empty variant without a broker; otherwise forwards the call with fixed empty or
    // zero values for the parameters this interface does not expose.
    return dataModule_.Broker->OpenF2Window(table, windowNo, result, "", "", "", 0, flagA, flagB, "",
                                            conditions);
}

std::string FieldTextContext::DesignToScreen(const std::string& text) const {
    return dataModule_.ToScreen(text);
}

std::string FieldTextContext::ScreenToDesign(const std::string& text) const {
    return dataModule_.ToDesign(text);
}

std::optional<std::string> FieldTextContext::UnstorableCharacter(const std::string& screenText) const {
    const TDataModuleHost* host = dataModule_.FormHost();
    return host ? host->UnstorableCharacter(screenText) : std::nullopt;
}

std::optional<int> FieldTextContext::RegisteredDecimals(const TField& field) const {
    // Goes through the module's virtual hooks, which return no value (or false for key fields)
    // unless a derived module overrides them.
    return dataModule_.FieldDecimals(field);
}

std::optional<TDigitDefinition> FieldTextContext::DigitDefinition(const TField& field) const {
    return dataModule_.FieldDigits(field);
}

bool FieldTextContext::IsKeyField(const TField& field) const {
    return dataModule_.IsKeyColumn(field);
}

}  // namespace radical_detail
}  // namespace framework
