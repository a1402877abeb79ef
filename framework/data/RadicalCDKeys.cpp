// Keys of the current record: the duplicate check through the validation service and the SQL
// condition that selects the record.
#include "framework/data/Brokers.h"
#include "framework/data/RadicalCD.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <charconv>

namespace framework {

using platform::TDataSet;
using platform::TField;
using platform::Variant;
using namespace radical_detail;

namespace {

std::string PlainDouble(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PlainCurrency(platform::Currency value) {
    const int64_t scaled = value.scaled;
    const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string text = std::to_string(magnitude / 10000);
    if (const uint64_t fraction = magnitude % 10000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return scaled < 0 ? "-" + text : text;
}

// The field's value as an SQL literal. Numbers are written from the value, never from a display
// text (which formats and handlers may shape); everything else is a quoted text, so no value can
// end the literal early.
std::string SqlLiteral(const TField& field) {
    switch (field.DataType()) {
        case platform::ftSmallint:
        case platform::ftInteger:
        case platform::ftWord:
        case platform::ftAutoInc:
        case platform::ftLargeint:
            return std::to_string(field.Value().AsInt64());
        case platform::ftFloat:
            return PlainDouble(field.AsFloat());
        case platform::ftCurrency:
        case platform::ftBCD:
            return PlainCurrency(field.AsCurrency());
        default:
            return QuotedSqlText(field.AsString());
    }
}

// Whether every key field of the record being changed still holds the value it was read with.
bool KeepsItsKey(const TDataSet& dataSet, const std::vector<std::string>& keyFields) {
    for (const std::string& name : keyFields) {
        const TField* key = dataSet.FindField(name);
        if (!key || key->AsString() != key->OldValue().ToStr()) return false;
    }
    return true;
}

}  // namespace

TdmRadical::PendingKeys::PendingKeys(const TDataSet& rows, std::string_view keyFields)
    : dataSet(&rows), fieldNames(SplitNames(keyFields)) {}

std::string TdmRadical::PendingKeys::KeyOfCurrentRow() const {
    std::string key;
    for (const std::string& name : fieldNames) {
        const TField* field = dataSet ? dataSet->FindField(name) : nullptr;
        key += (field ? field->AsString() : std::string()) + '\x1f';
    }
    return key;
}

bool TdmRadical::CheckDuplicateKey(TField* field, std::string_view table, std::string_view messageKind,
                                   std::string_view keyFields, std::string_view checkKind) {
    if (!field || !field->DataSet() || !Broker || KeyChecksDeferred) return true;
    TDataSet& dataSet = *field->DataSet();
    if (dataSet.State() != platform::dsEdit && dataSet.State() != platform::dsInsert) return true;
    if (field->AsString().empty()) return true;

    const std::vector<std::string> names =
        keyFields.empty() ? std::vector<std::string>{field->FieldName()} : SplitNames(keyFields);
    // A record being changed that keeps its own key (the shell's values of a change may name it) is
    // no duplicate of itself.
    if (dataSet.State() == platform::dsEdit && KeepsItsKey(dataSet, names)) return true;
    // A row waiting to be applied with others holds its key as surely as a stored one.
    const PendingKeys* pending = RowsPendingApply;
    const bool takenByPending = pending && pending->dataSet == &dataSet && pending->fieldNames == names &&
                                pending->keys.count(pending->KeyOfCurrentRow()) > 0;
    if (!takenByPending) {
        std::vector<Variant> values;
        for (const std::string& name : names) values.emplace_back(dataSet.FieldByName(name)->AsString());
        Variant result;
        if (!Broker->CheckValue(table, checkKind, Variant::ArrayOf(std::move(values)), result)) return true;
    }

    const Variant label(field->DisplayLabel());
    if (messageKind == "E") {
        Broker->ShowMsg("E", "000002", {label});
        platform::Abort();
    }
    // Kind "W" lets the user keep the value; any other answer ends the entry silently.
    if (messageKind == "W") Broker->ShowMsg("W", "000005", {label}, true);
    return false;
}

void TdmRadical::BuildKeyCondition(TDataSet* dataSet, std::string_view fieldList, std::string& condition,
                                   std::string_view defaultQualifier, std::string_view qualifiedList) {
    condition.clear();
    if (!dataSet) return;
    std::string names(fieldList);
    std::string qualified(qualifiedList.empty() ? fieldList : qualifiedList);
    while (!names.empty()) {
        std::string name = platform::Trim(PopToken(names, ","));
        if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(0, dot + 1);
        const TField* field = dataSet->FindField(name);
        // A name the dataset lacks takes no entry of the qualified list.
        if (!field) continue;
        std::string entry = platform::Trim(PopToken(qualified, ","));
        if (entry.empty()) entry = name;
        std::string qualifier(defaultQualifier);
        std::string column = entry;
        if (const size_t dot = entry.find('.'); dot != std::string::npos) {
            qualifier = entry.substr(0, dot);
            column = entry.substr(dot + 1);
        }
        const std::string qualifiedColumn = qualifier.empty() ? column : qualifier + "." + column;
        // "= NULL" matches nothing; a number without a value can only be asked for with IS NULL.
        const std::string term = platform::IsNumericFieldType(field->DataType()) && field->IsNull()
                                     ? qualifiedColumn + " IS NULL"
                                     : qualifiedColumn + "=" + SqlLiteral(*field);
        condition += (condition.empty() ? "" : " and ") + term;
    }
}

}  // namespace framework
