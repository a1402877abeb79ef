// What the maintenance window does with the user's choice in the history window: the version to
// restore becomes an edit of the record, the deleted record a new one, each with the chosen values
// in its fields; the user reviews them and saves as always.
#include "framework/data/Brokers.h"
#include "framework/data/RadicalCD.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/history/HistoryCF.h"
#include "framework/history/HistoryTexts.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SplitText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

#include <cstdlib>

namespace framework {
namespace {

using platform::TField;
using platform::Variant;

bool IsKeyField(const TfrmSingle& form, const TField& field) {
    const TdmSingle* module = form.SingleModule();
    if (!module) return false;
    for (const std::string& name : platform::SplitText(module->KeyFields(), ","))
        if (platform::SameText(platform::TrimmedView(name), field.FieldName())) return true;
    return false;
}

std::optional<std::string> ValueOf(const TRowValues& values, const TField& field) {
    const auto found = values.find(ColumnKey(field.FieldName()));
    return found == values.end() ? std::nullopt : found->second;
}

std::optional<std::string> CurrentOf(const TField& field) {
    return field.IsNull() ? std::nullopt : std::optional<std::string>(field.AsString());
}

// The stored value into the field, as the field takes a value of its type.
void Put(TField& field, const std::optional<std::string>& value) {
    if (!value) {
        field.Clear();
        return;
    }
    switch (field.DataType()) {
        case platform::ftSmallint:
        case platform::ftInteger:
        case platform::ftWord:
        case platform::ftLargeint:
        case platform::ftFloat:
        case platform::ftCurrency:
            field.SetAsFloat(std::strtod(value->c_str(), nullptr));
            return;
        default:
            field.SetAsString(*value);
    }
}

void Tell(TfrmSingle& form, const std::string& text) {
    if (form.Broker) form.Broker->ShowMsg("I", "000032", {Variant(text)}, false);
}

// Writes `values` into the fields of the record being edited or added that `takes` admits, in the
// order of the fields; answers the labels of those that refused their value.
template <class Takes>
std::vector<std::string> Fill(TfrmSingle& form, const TRowValues& values, Takes takes, int& written) {
    std::vector<std::string> refused;
    platform::TwwClientDataSet* main = form.MainDataSet();
    for (int i = 0; main && i < main->FieldCount(); ++i) {
        TField* field = main->Fields(i);
        if (field->FieldKind() != platform::fkData || TdmRadical::IsAuditField(field->FieldName()) ||
            !takes(*field))
            continue;
        const std::optional<std::string> value = ValueOf(values, *field);
        if (value == CurrentOf(*field)) continue;
        try {
            Put(*field, value);
            ++written;
        } catch (const std::exception&) {
            // A value its field refuses now (a validation that changed since) stays for the user to
            // see, with the others restored.
            refused.push_back(field->DisplayLabel());
        }
    }
    return refused;
}

std::string Listed(const std::vector<std::string>& labels) {
    std::string list;
    for (const std::string& label : labels) list += (list.empty() ? "" : ", ") + label;
    return list;
}

void Restore(TfrmSingle& form, const TRowValues& values, const std::string& moment) {
    // The record is changed as the edit command changes it: the rights and the record's state are
    // checked there, and the save checks FLAG and everything else.
    if (!form.DoEdit()) return;
    int written = 0;
    const std::vector<std::string> refused = Fill(
        form, values, [&form](const TField& field) { return !field.ReadOnly() && !IsKeyField(form, field); },
        written);
    std::string text = platform::StringReplaceAll(HistoryText(form, THistoryText::Restored), "%s", moment);
    text = platform::StringReplaceAll(text, "%d", std::to_string(written));
    if (!refused.empty())
        text += "\r" +
                platform::StringReplaceAll(HistoryText(form, THistoryText::NotFilled), "%s", Listed(refused));
    Tell(form, text);
}

void Undelete(TfrmSingle& form, const TRowValues& values, const std::string& moment) {
    if (!form.DoAdd(true)) return;
    // The key first, so that a key taken meanwhile stops it before anything else is filled.
    int written = 0;
    const std::vector<std::string> keyRefused = Fill(
        form, values, [&form](const TField& field) { return IsKeyField(form, field); }, written);
    if (!keyRefused.empty()) {
        form.DoCancel(false);
        return;
    }
    const std::vector<std::string> refused = Fill(
        form, values, [&form](const TField& field) { return !field.ReadOnly() && !IsKeyField(form, field); },
        written);
    std::string text = platform::StringReplaceAll(HistoryText(form, THistoryText::Undeleted), "%s", moment);
    if (!refused.empty())
        text += "\r" +
                platform::StringReplaceAll(HistoryText(form, THistoryText::NotFilled), "%s", Listed(refused));
    Tell(form, text);
}

}  // namespace

void RunRecordHistory(TfrmSingle& form) {
    TfrmHistory::TChoice choice = TfrmHistory::TChoice::None;
    TRowValues values;
    std::string moment;
    {
        const platform::FreeingPtr<TfrmHistory> window(platform::Create<TfrmHistory>(&form));
        if (!window->Load(form) || window->ShowModal() != platform::mrOk) return;
        choice = window->Choice();
        values = window->ChosenValues();
        moment = window->ChosenMoment();
    }
    if (choice == TfrmHistory::TChoice::Restore) Restore(form, values, moment);
    if (choice == TfrmHistory::TChoice::Undelete) Undelete(form, values, moment);
}

}  // namespace framework
