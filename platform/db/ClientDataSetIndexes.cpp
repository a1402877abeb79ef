// The indexes of a client dataset: choosing the order, and searching on it.
#include "platform/db/ClientDataSet.h"

#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"
#include "platform/db/RecordOrder.h"
#include "platform/db/StoredValue.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Case-insensitive membership test, so a field named "b" in descFields still marks field B of the
// index.
bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
}

}  // namespace

// An empty name keeps the current IndexFieldNames in force; any other name clears them. With
// IndexFieldNames "A;B", SetIndexName("") leaves A;B sorting, while SetIndexName("ByCity")
// replaces it.
void TClientDataSet::SetIndexName(const std::string& name) {
    SelectIndex(name, name.empty() ? indexFieldNames_ : "");
}

void TClientDataSet::SetIndexFieldNames(const std::string& names) {
    SelectIndex(names.empty() ? indexName_ : "", names);
}

// A pending edit is settled before the order changes. The names are stored first, so a closed
// dataset only records them, while an open one builds and installs the order at once.
void TClientDataSet::SelectIndex(const std::string& name, const std::string& fieldNames) {
    if (Active()) CheckBrowseMode();
    const std::string oldName = std::exchange(indexName_, name);
    const std::string oldFieldNames = std::exchange(indexFieldNames_, fieldNames);
    if (!Active()) return;
    try {
        ApplyIndex();
    } catch (...) {
        // A name that does not work leaves the order as it was.
        indexName_ = oldName;
        indexFieldNames_ = oldFieldNames;
        throw;
    }
}

void TClientDataSet::AddIndex(const std::string& name, const std::string& fields, TIndexOptions options,
                              const std::string& descFields, const std::string& caseInsFields) {
    indexDefs_.Add(TIndexDef{name, fields, options, descFields, caseInsFields});
    // Only a redefinition of the active named index re-sorts; other definitions wait until they
    // are selected.
    if (Active() && SameText(name, indexName_)) ApplyIndex();
}

void TClientDataSet::DeleteIndex(const std::string& name) {
    if (!indexDefs_.Remove(name)) RaiseError("Index '" + name + "' not found");
    // IndexName and IndexFieldNames are never both set through these setters, so clearing the
    // active name leaves no order and the natural order returns.
    if (SameText(name, indexName_)) SetIndexName("");
}

// IndexFieldNames take precedence and give ascending, case-sensitive keys. For a named index, a
// field is descending or case-insensitive when the index options say so for every field, or when
// the field is listed in descFields or caseInsFields. No keys yields nullptr, the natural order.
std::unique_ptr<RecordOrder> TClientDataSet::BuildOrder() const {
    std::vector<RecordOrder::Key> keys;
    if (!indexFieldNames_.empty()) {
        for (const std::string& name : SplitFieldNames(indexFieldNames_)) {
            // FieldByName raises on an unknown field, so a bad name fails the whole build before
            // any order is installed.
            const TField* field = FieldByName(name);
            keys.push_back({static_cast<size_t>(field->FieldSlot()), field->DataType()});
        }
    } else if (!indexName_.empty()) {
        const int at = indexDefs_.IndexOf(indexName_);
        if (at < 0) RaiseError("Index '" + indexName_ + "' not found");
        const TIndexDef& def = indexDefs_.Items(at);
        const std::vector<std::string> desc = SplitFieldNames(def.descFields);
        const std::vector<std::string> caseIns = SplitFieldNames(def.caseInsFields);
        for (const std::string& name : SplitFieldNames(def.fields)) {
            const TField* field = FieldByName(name);
            keys.push_back({static_cast<size_t>(field->FieldSlot()), field->DataType(),
                            def.options.Contains(ixDescending) || Listed(desc, name),
                            def.options.Contains(ixCaseInsensitive) || Listed(caseIns, name)});
        }
    }
    return keys.empty() ? nullptr : std::make_unique<RecordOrder>(std::move(keys));
}

void TClientDataSet::ApplyIndex() {
    std::unique_ptr<RecordOrder> order = BuildOrder();
    // The new order is installed before ownership moves, so if SetOrder raises, indexOrder_ still
    // holds the previous order.
    SetOrder(order.get());
    indexOrder_ = std::move(order);
}

std::vector<Variant> TClientDataSet::IndexKey(const std::vector<Variant>& keyValues) const {
    if (!indexOrder_) RaiseError("No index currently active");
    // Key values take the form the index columns keep, so that "7" finds the integer 7.
    const auto& keys = indexOrder_->Keys();
    std::vector<Variant> key;
    // Values beyond the index's key count are dropped, and fewer values form a partial key: with
    // an index on A;B, {5} searches on A only.
    for (size_t i = 0; i < keyValues.size() && i < keys.size(); ++i)
        key.push_back(ToStoredValue(keys[i].type, keyValues[i]));
    return key;
}

bool TClientDataSet::FindKey(const std::vector<Variant>& keyValues) {
    CheckBrowseMode();
    const std::vector<Variant> key = IndexKey(keyValues);
    const size_t at = indexOrder_->LowerBound(View(), key);
    // LowerBound gives the first row not below the key; it is a match only when that row compares
    // equal.
    if (at >= View().size() || indexOrder_->CompareKey(*View()[at], key) != 0) {
        // The scroll that did not happen still announces itself, as Locate does.
        BeforeScroll(this);
        return false;
    }
    ScrollTo(static_cast<int>(at));
    return true;
}

void TClientDataSet::FindNearest(const std::vector<Variant>& keyValues) {
    CheckBrowseMode();
    const std::vector<Variant> key = IndexKey(keyValues);
    if (View().empty()) return;
    // The min clamps a key above every row to the last row: with 10 rows and LowerBound 10, the
    // cursor goes to row 9.
    ScrollTo(static_cast<int>(std::min(indexOrder_->LowerBound(View(), key), View().size() - 1)));
}

}  // namespace platform
