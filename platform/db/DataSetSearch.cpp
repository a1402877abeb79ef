// Searching the held rows of a dataset: Locate and Lookup.
#include "platform/db/DataSet.h"

#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"
#include "platform/db/IndexDefs.h"
#include "platform/db/StoredValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

/// The value for key `index` of `count`: a single value, or an element of an array.
Variant KeyValue(const Variant& values, size_t index, size_t count) {
    if (values.IsArray()) return values.GetElement({values.LowBound() + static_cast<int>(index)});
    return count == 1 ? values : Variant::Null();
}

/// What one key field must match.
struct Criterion {
    int slot;
    Variant key;
    bool text;
    std::string wanted;  // the key as text, for text fields
};

/// How texts compare, fixed for a whole search.
struct TextMatch {
    bool ignoreCase;
    bool partial;

    bool operator()(std::string_view value, std::string_view wanted) const {
        if (partial) return ignoreCase ? StartsText(wanted, value) : value.starts_with(wanted);
        return ignoreCase ? SameText(value, wanted) : value == wanted;
    }
};

bool Matches(const Variant& stored, const Criterion& criterion, TextMatch textMatch) {
    const Variant& key = criterion.key;
    // Kept ANSI text is read in place: a copy per scanned row would cost more than the compare.
    if (criterion.text && stored.Type() == varString && !key.IsEmptyOrNull())
        return textMatch(stored.AnsiTextView(), criterion.wanted);
    if (stored.IsEmptyOrNull() || key.IsEmptyOrNull()) return stored.IsEmptyOrNull() == key.IsEmptyOrNull();
    if (!criterion.text) return SameStoredValue(stored, key);
    return textMatch(stored.AsString(), criterion.wanted);
}

}  // namespace

int TDataSet::FindRow(std::string_view keyFields, const Variant& keyValues, TLocateOptions options) const {
    const std::vector<std::string> names = SplitFieldNames(keyFields);
    std::vector<Criterion> criteria;
    for (size_t i = 0; i < names.size(); ++i) {
        const TField* field = FieldByName(names[i]);
        const bool text = field->DataType() == ftString || field->DataType() == ftFixedChar ||
                          field->DataType() == ftWideString || field->DataType() == ftMemo;
        const Variant key = KeyValue(keyValues, i, names.size());
        criteria.push_back({field->FieldSlot(), text ? key : ToStoredValue(field->DataType(), key), text,
                            text && !key.IsEmptyOrNull() ? key.AsString() : std::string()});
    }
    static const Variant null = Variant::Null();
    const TextMatch textMatch{options.Contains(loCaseInsensitive), options.Contains(loPartialKey)};
    for (size_t row = 0; row < view_.size(); ++row) {
        const std::vector<Variant>& values = view_[row]->values;
        bool all = true;
        for (const Criterion& criterion : criteria) {
            // A reference, not a copy of each scanned value: a conditional with a temporary would copy.
            const Variant& stored = criterion.slot < static_cast<int>(values.size()) ? values[criterion.slot] : null;
            if (!Matches(stored, criterion, textMatch)) {
                all = false;
                break;
            }
        }
        if (all) return static_cast<int>(row);
    }
    return -1;
}

bool TDataSet::Locate(std::string_view keyFields, const Variant& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, options);
    if (row < 0) {
        // The scroll that did not happen still announces itself, as Delphi's Locate does.
        BeforeScroll(this);
        return false;
    }
    ScrollTo(row);
    return true;
}

Variant TDataSet::Lookup(std::string_view keyFields, const Variant& keyValues,
                         std::string_view resultFields) {
    CheckActive();
    const int row = FindRow(keyFields, keyValues, {});
    if (row < 0) return Variant::Null();
    const std::vector<std::string> names = SplitFieldNames(resultFields);
    std::vector<TField*> results;
    for (const std::string& name : names) results.push_back(FieldByName(name));

    // Read through the fields, so that calculated results are computed for that row.
    std::vector<Variant>& values = view_[row]->values;
    CalculateFields(values);
    SetInspectedValues(&values);
    std::vector<Variant> found;
    for (TField* field : results) found.push_back(field->Value());
    SetInspectedValues(nullptr);
    return found.size() == 1 ? found.front() : Variant::ArrayOf(std::move(found));
}

}  // namespace platform
