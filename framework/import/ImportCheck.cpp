// The preview: every row is entered into a copy of the main dataset's fields that carries their own
// handlers (dates, numbers, code pages, key codes, the job's validation), then compared with the
// rows the server holds for the same keys, read in a few statements for the whole file.
#include "framework/data/Brokers.h"
#include "framework/data/ControlHelpers.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTarget_p.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldFactory.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace framework {

using platform::TField;
using platform::Variant;

namespace {

/// Keys go to the server this many at a time, in one condition: a check's step of rows in one
/// statement. Preparing and guarding the provider's select cost more than its index look-ups.
constexpr size_t kKeysPerStatement = SpreadsheetImport::kBatchRows;

/// Sets a flag for a scope and puts back what it held.
template <class T>
class Scoped {
  public:
    // Moves the current value out into saved_ before writing the new one, and the destructor moves
    // it back. The flag is therefore restored even when the scope ends by an exception. Copying is
    // deleted so that two guards can never restore one place twice.
    Scoped(T& place, T value) : place_(place), saved_(std::move(place)) { place_ = std::move(value); }
    ~Scoped() { place_ = std::move(saved_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

  private:
    // A reference to the guarded value, which must outlive the guard.
    T& place_;
    T saved_;
};

/// Null, empty text or 0: what an empty field of the entry reads as.
bool IsBlankStart(const Variant& value) {
    // Blank means null, a string with no characters, or a number equal to 0, so a start of 0.0
    // counts as blank. ConvertRow skips these starts because a freshly appended record already
    // reads that way.
    return value.IsEmptyOrNull() || (value.IsString() && value.ToStr().empty()) ||
           (value.IsNumeric() && value.AsFloat() == 0);
}

// Null and empty text are one case, so null equals "". Either one differs from 0, though. Two
// numbers compare as floats, so 1 and 1.0 match. Any other pair compares by text.
bool SameValue(const Variant& a, const Variant& b) {
    const bool emptyA = a.IsEmptyOrNull() || (a.IsString() && a.ToStr().empty());
    const bool emptyB = b.IsEmptyOrNull() || (b.IsString() && b.ToStr().empty());
    if (emptyA || emptyB) return emptyA == emptyB;
    if (a.IsNumeric() && b.IsNumeric()) return a.AsFloat() == b.AsFloat();
    return a.ToStr() == b.ToStr();
}

}  // namespace

uint64_t RowDigest(const platform::TDataSet& dataSet) {
    // FNV-1a over every column's text: enough to tell whether a row changed since it was read.
    uint64_t digest = 1469598103934665603ull;
    // Fields are hashed in dataset order, each followed by 0x1f. This keeps ("ab","c") apart from
    // ("a","bc"). Decide copies the digest into row.storedDigest.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        for (const char c : dataSet.Fields(i)->AsString() + '\x1f') {
            digest ^= static_cast<unsigned char>(c);
            digest *= 1099511628211ull;
        }
    return digest;
}

// Builds the same key shape as KeyOf: each named field's text plus 0x1f, in keyNames order. This
// lets the stored_ entries read from the server be found by a file row's key. A missing field
// still adds its separator, so positions stay aligned. A match needs the row's ToStr text and the
// field's AsString text to agree.
std::string KeyOfDataSet(const platform::TDataSet& dataSet, const std::vector<std::string>& keyNames) {
    std::string key;
    for (const std::string& name : keyNames) {
        const TField* field = dataSet.FindField(name);
        key += (field ? field->AsString() : std::string()) + '\x1f';
    }
    return key;
}

// Built once and cached in entry_, so every later call returns the same dataset. Only data fields
// of cdsMain are copied, with their labels and their OnSetText/OnValidate handlers, so text
// entered here passes the same handlers the main window uses. If any step throws, the half-built
// dataset is freed and the exception rethrown. entry_ then stays null, and the next call builds it
// again.
platform::TClientDataSet& SpreadsheetImport::Entry() {
    if (entry_) return *entry_;
    TdmSingle& module = Module();
    auto* entry = new platform::TClientDataSet(nullptr);
    try {
        for (int i = 0; i < module.cdsMain->FieldCount(); ++i) {
            const TField* main = module.cdsMain->Fields(i);
            if (main->FieldKind() != platform::fkData) continue;
            TField* copy = platform::CreateField(
                platform::TFieldDef(main->FieldName(), main->DataType(), main->Size(), false), entry);
            copy->SetDisplayLabel(main->DisplayLabel());
            copy->OnSetText = main->OnSetText;
            copy->OnValidate = main->OnValidate;
            copy->SetDataSet(entry);
        }
        entry->SetRemoteServer(module.MIDAS);
        entry->SetProviderName(module.cdsMain->ProviderName());
        // A condition that no row meets, so Open brings the provider's field layout with an empty
        // set of rows.
        entry->DataRequest(Variant::ArrayOf({Variant(std::string("1=2")), Variant(std::string())}));
        entry->Open();
    } catch (...) {
        platform::Free(entry);
        throw;
    }
    // Cached and handed to the module only after Open succeeded.
    entry_ = entry;
    module.SetEntryCopy(entry_);
    return *entry_;
}

// Each target's index is the index into row.values, row.filled, stored values and
// RequiredField.targets. The vector first holds one target per mapped column whose field exists in
// both the entry and cdsMain, in column order. After those come the mappable fields not already
// present, compared case-insensitively and marked unmapped, so their starts and handler fills
// still count.
std::vector<SpreadsheetImport::Target> SpreadsheetImport::Targets() {
    TdmSingle& module = Module();
    platform::TClientDataSet& entry = Entry();
    const std::vector<platform::XmlDocument> languages = LanguageDocuments(form_.ClassType());
    const unsigned screen = ScreenCodePage(form_.UICodePage());
    const std::vector<Variant> starts = form_.NewRecordValues();
    // Starts are indexed by the field's position in cdsMain. A field that is missing, or whose
    // index lies past the start list, gets null.
    auto startOf = [&](const std::string& name) {
        const TField* main = module.cdsMain->FindField(name);
        const int index = main ? main->Index() : -1;
        return index >= 0 && static_cast<size_t>(index) < starts.size() ? starts[static_cast<size_t>(index)] : Variant::Null();
    };
    std::vector<Target> targets;
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].field.empty()) continue;
        Target target;
        target.column = c;
        target.name = columns_[c].field;
        target.entry = entry.FindField(target.name);
        const TField* main = module.cdsMain->FindField(target.name);
        // Columns mapped to a field missing from either dataset are dropped.
        if (!target.entry || !main) continue;
        std::string keys = module.KeyFields();
        while (!keys.empty() && !target.key) target.key = platform::SameText(platform::Trim(PopToken(keys, ",")), target.name);
        target.offered = form_.OfferedValues(*main);
        target.start = startOf(target.name);
        // The list the grid shows the field through, as the export wrote it, in every language.
        if (const platform::TComponent* list = GridCustomControl(*module.cdsMain, form_, target.name)) {
            auto addItem = [&](const std::u16string& item) {
                const size_t tab = item.find(u'\t');
                if (tab == std::u16string::npos) return;
                target.choices.emplace_back(FoldedText(item.substr(0, tab)),
                                            platform::WideToAnsi(item.substr(tab + 1)));
            };
            if (const auto* items = dynamic_cast<const platform::TStrings*>(GetObjectProperty(list, "Items")))
                for (int i = 0; i < items->Count(); ++i) addItem(CodePageToWide((*items)[i], screen));
            for (const platform::XmlDocument& document : languages)
                if (const platform::XmlNode element = document.SelectSingleNode("//" + list->Name()))
                    for (int i = 0;; ++i) {
                        const std::optional<std::string> item = element.GetAttribute("Items_" + std::to_string(i));
                        if (!item) break;
                        addItem(platform::AnsiToWide(*item));
                    }
        }
        targets.push_back(std::move(target));
    }
    for (const std::string& name : MappableFields()) {
        if (std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return platform::SameText(t.name, name); }))
            continue;
        Target target;
        target.name = name;
        target.mapped = false;
        target.entry = entry.FindField(name);
        target.start = startOf(name);
        // column keeps its default, and mapped=false keeps ConvertRow from reading a cell for this
        // target.
        if (target.entry) targets.push_back(std::move(target));
    }
    return targets;
}

// Each key target's text is followed by 0x1f, in target order. With no key targets, every row gets
// the empty key.
std::string SpreadsheetImport::KeyOf(const ImportRow& row, const std::vector<Target>& targets) const {
    std::string key;
    for (size_t k = 0; k < targets.size(); ++k)
        if (targets[k].key) key += row.values[k].ToStr() + '\x1f';
    return key;
}

// Appends a scratch record, sets the starts, and enters each mapped cell as text through the
// field's handlers. It records either the value or a problem for each column, then collects what
// the handlers filled elsewhere. The final Cancel means nothing is ever posted, so the entry holds
// no rows between calls.
void SpreadsheetImport::ConvertRow(ImportRow& row, const std::vector<Target>& targets) {
    platform::TClientDataSet& entry = Entry();
    const unsigned screen = ScreenCodePage(form_.UICodePage());
    std::string& message = lastMessage_;
    entry.Append();
    // A new record's start, as the window's add gives it, for the handlers to see. Empty text and 0
    // are what an empty field reads as already: only other starts are set, with no validation
    // (they are no entry of the user's), since 100,000 rows pass here.
    for (const Target& target : targets)
        if (!IsBlankStart(target.start)) {
            // The handler is detached only for this assignment and then put back, so a start is
            // never validated.
            const platform::TMethod validate = target.entry->OnValidate;
            target.entry->OnValidate = platform::TMethod();
            target.entry->SetValue(target.start);
            target.entry->OnValidate = validate;
        }
    // Null means "no value entered". Decide and the unchanged test both treat it as "leave the
    // stored value".
    row.values.assign(targets.size(), Variant::Null());
    row.filled.clear();
    for (size_t k = 0; k < targets.size(); ++k) {
        const Target& target = targets[k];
        if (!target.mapped) continue;
        const int column = static_cast<int>(target.column);
        // A column that already has a reading problem is not entered, so that reading's message
        // stays its only reason.
        if (std::any_of(row.problems.begin(), row.problems.end(),
                        [&](const ImportProblem& problem) { return problem.column == column; }))
            continue;
        std::string text = row.cells[target.column];
        auto refuse = [&](std::string reason) {
            row.problems.push_back(ImportProblem{column, platform::Trim(reason)});
        };
        // A cell showing a list label becomes that item's stored value; with the item "Open\t1",
        // the cell "Open" enters as "1". A cell with no matching label is entered as it stands.
        if (!target.choices.empty() && !text.empty()) {
            const std::u16string shown = FoldedText(CodePageToWide(text, screen));
            for (const auto& [label, value] : target.choices)
                if (label == shown) {
                    text = value;
                    break;
                }
        }
        if (text.empty()) continue;
        // Length is measured in design code-page bytes after ScreenToDesign. For example, a field
        // of size 10 refuses text that converts to 12 bytes, and the message names 12 and 10.
        if (target.entry->DataType() == platform::ftString && target.entry->Size() > 0) {
            const std::string design = form_.ScreenToDesign(text);
            if (static_cast<int>(design.size()) > target.entry->Size()) {
                refuse(import_texts::Screen(
                    form_,
                    GetLangMessage(dtClient, "TfrmImport", "sTooLong",
                                   platform::DesignText("%s 长 %d 字节，最多 %d 字节")),
                    {Variant(target.entry->DisplayLabel()), Variant(static_cast<int32_t>(design.size())),
                     Variant(static_cast<int32_t>(target.entry->Size()))}));
                continue;
            }
        }
        // Cleared first, so that only what this field's handlers report through the sink counts.
        message.clear();
        try {
            target.entry->SetText(text);
        } catch (const platform::EAbort&) {
            // An abort is a handler's refusal: its captured message is the reason, or sBadValue
            // when it said nothing. Any other exception's text is turned into screen text.
            refuse(message.empty() ? import_texts::Screen(form_, GetLangMessage(dtClient, "TfrmImport", "sBadValue",
                                                                                 platform::DesignText("%s 的值无效")),
                                                          {Variant(target.entry->DisplayLabel())})
                                   : message);
            continue;
        } catch (const std::exception& error) {
            refuse(form_.DesignToScreen(error.what()));
            continue;
        }
        // A handler that took the text but told the user something (a number out of range) refused it.
        if (!message.empty()) {
            refuse(message);
            continue;
        }
        row.values[k] = target.entry->Value();
        // When the window offers a fixed list for the field, the entered value's text must be one
        // of them. The value stays in row.values, but the added problem makes Decide refuse the
        // row.
        if (!target.offered.empty()) {
            const std::string value = target.entry->AsString();
            if (std::find(target.offered.begin(), target.offered.end(), value) == target.offered.end())
                refuse(import_texts::Screen(
                    form_,
                    GetLangMessage(dtClient, "TfrmImport", "sNotOffered", platform::DesignText("%s 不能是 %s")),
                    {Variant(target.entry->DisplayLabel()), Variant(row.cells[target.column])}));
        }
    }
    // What the job's handlers filled besides (the full name from the short one) goes with a new row;
    // the start values go with every new row anyway.
    for (size_t k = 0; k < targets.size(); ++k)
        if (row.values[k].IsNull() && !targets[k].entry->IsNull() && !SameValue(targets[k].entry->Value(), targets[k].start))
            row.filled.emplace_back(static_cast<uint16_t>(k), targets[k].entry->Value());
    // Discards the scratch record, which was never posted.
    entry.Cancel();
}

// Must follow ConvertRow for rows from..to, since keys come from row.values. Rows with problems
// are skipped, along with keys already in stored_ and keys repeated within this step. Stored rows
// are filed in stored_ under KeyOfDataSet keys, which match KeyOf.
void SpreadsheetImport::LookUpStored(const std::vector<Target>& targets, size_t from, size_t to) {
    TdmSingle& module = Module();
    std::vector<std::string> keyNames;
    for (const Target& target : targets)
        if (target.key) keyNames.push_back(target.name);
    if (keyNames.empty()) return;
    // Rows grouped by every key but the last: "(K1='1' and K2 in ('A','B'))".
    std::map<std::string, std::vector<std::string>> groups;
    std::unordered_set<std::string> asked;
    for (size_t i = from; i < to; ++i) {
        const ImportRow& row = rows_[i];
        if (!row.problems.empty()) continue;
        const std::string key = KeyOf(row, targets);
        if (stored_.count(key) || !asked.insert(key).second) continue;
        std::string prefix;
        size_t last = 0;
        for (size_t k = 0; k < targets.size(); ++k) {
            if (!targets[k].key) continue;
            last = k;
        }
        // Every key but the last becomes an equality, and rows that agree on those share a group
        // whose last-key values form one in-list. For keys K1,K2, the rows (1,A), (1,B) and (2,C)
        // give "K1='1'" → A,B and "K1='2'" → C. With a single key the prefix is empty, and all
        // rows share one group.
        for (size_t k = 0; k < targets.size(); ++k)
            if (targets[k].key && k != last)
                prefix += (prefix.empty() ? "" : " and ") + targets[k].name + "=" + QuotedSqlText(row.values[k].ToStr());
        groups[prefix].push_back(QuotedSqlText(row.values[last].ToStr()));
    }
    const std::string& lastName = keyNames.back();
    std::vector<std::string> conditions;
    for (const auto& [prefix, values] : groups)
        for (size_t from = 0; from < values.size(); from += kKeysPerStatement) {
            std::string list;
            for (size_t i = from; i < std::min(values.size(), from + kKeysPerStatement); ++i)
                list += (list.empty() ? "" : ",") + values[i];
            conditions.push_back(prefix.empty() ? lastName + " in (" + list + ")"
                                                : "(" + prefix + " and " + lastName + " in (" + list + "))");
        }
    platform::TClientDataSet reader(nullptr);
    reader.SetRemoteServer(module.MIDAS);
    reader.SetProviderName(module.cdsMain->ProviderName());
    reader.SetPacketRecords(-1);
    for (const std::string& condition : conditions) {
        // Closing before each request makes the next Open run with the new condition.
        reader.Close();
        reader.DataRequest(Variant::ArrayOf({Variant(condition), Variant(std::string())}));
        reader.Open();
        for (reader.First(); !reader.Eof(); reader.Next()) {
            StoredRow stored;
            // Values are held in target order so that Decide can compare them index by index with
            // row.values. Fields the provider lacks read as null.
            for (const Target& target : targets) {
                const TField* field = reader.FindField(target.name);
                stored.values.push_back(field ? field->Value() : Variant::Null());
            }
            if (const TField* creator = reader.FindField("CREATOR")) stored.creator = creator->AsString();
            if (const TField* group = reader.FindField("USR_GROUP")) stored.group = group->AsString();
            stored.digest = RowDigest(reader);
            stored_[KeyOfDataSet(reader, keyNames)] = std::move(stored);
        }
    }
}

// Tests run in a fixed order: earlier problems, empty key, duplicate key in the file, stored row
// found, then missing row and rights, then required fields for a new row. Each refusal inserts a
// row-level problem at the front, with column -1, and marks the row refused.
void SpreadsheetImport::Decide(ImportRow& row, const std::vector<Target>& targets,
                               std::unordered_map<std::string, uint32_t>& seen) {
    auto refuse = [&](const std::string& design, std::vector<Variant> args = {}) {
        row.problems.insert(row.problems.begin(), ImportProblem{-1, import_texts::Screen(form_, design, args)});
        row.status = RowStatus::kRefused;
    };
    if (!row.problems.empty()) {
        row.status = RowStatus::kRefused;
        return;
    }
    for (size_t k = 0; k < targets.size(); ++k)
        if (targets[k].key && (row.values[k].IsNull() || row.values[k].ToStr().empty()))
            return refuse(GetLangMessage(dtClient, "TfrmImport", "sRequired", platform::DesignText("%s 不能为空")),
                          {Variant(targets[k].entry->DisplayLabel())});
    const std::string key = KeyOf(row, targets);
    // seen keeps the first row number for each key since StartCheck. Only rows that reach this
    // point enter it. A later row with the same key is refused, naming that first row's number.
    const auto [first, isNew] = seen.emplace(key, row.number);
    if (!isNew)
        return refuse(GetLangMessage(dtClient, "TfrmImport", "sDuplicateRow",
                                     platform::DesignText("键值与第 %d 行重复")),
                      {Variant(static_cast<int32_t>(first->second))});
    const auto stored = stored_.find(key);
    if (stored != stored_.end()) {
        if (mode_ == ImportMode::kAdd)
            return refuse(GetLangMessage(dtClient, "TfrmImport", "sExists", platform::DesignText("此资料已存在")));
        if (!form_.MayChangeRecordOf(stored->second.creator, stored->second.group))
            return refuse(GetLangMessage(dtClient, "TfrmBase", "sNoEditRight",
                                         platform::DesignText("您没有修改此资料的权限")));
        row.storedDigest = stored->second.digest;
        bool same = true;
        // An empty cell counts as equal. The row is unchanged only when every entered value
        // matches the stored one under SameValue.
        for (size_t k = 0; k < targets.size() && same; ++k)
            same = row.values[k].IsNull() || SameValue(row.values[k], stored->second.values[k]);
        row.status = same ? RowStatus::kUnchanged : RowStatus::kChanged;
        return;
    }
    if (mode_ == ImportMode::kChange)
        return refuse(GetLangMessage(dtClient, "TfrmImport", "sMissing",
                                     platform::DesignText("此资料不存在，不能更改")));
    if (!form_.MayEnter(esInsert))
        return refuse(GetLangMessage(dtClient, "TfrmBase", "sNoAddRight",
                                     platform::DesignText("您没有新增此资料的权限")));
    // A new row needs every required field, mapped or not.
    for (const RequiredField& required : requiredFields_) {
        bool filled = false;
        for (const size_t k : required.targets) {
            // The window's new record may start with it filled.
            filled = (!row.values[k].IsNull() && !row.values[k].ToStr().empty()) || !targets[k].start.ToStr().empty();
            for (const auto& [target, value] : row.filled) filled |= target == k && !value.ToStr().empty();
        }
        if (!filled) {
            const TField* field = Module().cdsMain->FindField(required.name);
            return refuse(GetLangMessage(dtClient, "TfrmImport", "sRequired", platform::DesignText("%s 不能为空")),
                          {Variant(field ? field->DisplayLabel() : required.name)});
        }
    }
    row.status = RowStatus::kNew;
}

// Must run before CheckNext. Targets are built once here and reused for every step. Each required
// field name is mapped to the target indices carrying it; a name with no target gets an empty
// list, so Decide finds it unfilled for every new row.
void SpreadsheetImport::StartCheck(ImportMode mode) {
    mode_ = mode;
    applied_ = cancelled_ = false;
    checkTargets_ = Targets();
    requiredFields_.clear();
    std::string required = form_.RequiredFieldsOf("cdsMain");
    while (!required.empty()) {
        RequiredField field{platform::Trim(PopToken(required, ",")), {}};
        for (size_t k = 0; k < checkTargets_.size(); ++k)
            if (platform::SameText(checkTargets_[k].name, field.name)) field.targets.push_back(k);
        requiredFields_.push_back(std::move(field));
    }
    seenKeys_.clear();
    stored_.clear();
    ForgetCheck();
}

void SpreadsheetImport::ForgetCheck() {
    checkedRows_ = 0;
    for (ImportRow& row : rows_) {
        row.status = RowStatus::kUnchecked;
        // Reading problems come first in each list, so truncating to readProblems drops only those
        // added by a check.
        row.problems.resize(row.readProblems);
    }
}

// Returns how many rows were checked, and 0 once all rows are done. Conversion runs inside the
// inner scope, so the deferred flag and the message sink are restored before the server lookup.
// Rows are then decided in file order, which keeps the first occurrence of a duplicate.
size_t SpreadsheetImport::CheckNext(size_t count) {
    const size_t from = checkedRows_;
    const size_t to = std::min(rows_.size(), from + count);
    if (from >= to) return 0;
    {
        // Held true only while rows are entered into the scratch record.
        const Scoped<bool> deferred(Module().KeyChecksDeferred, true);
        // The entry's coded messages become the reasons of the row being entered.
        const Scoped<std::function<void(const std::string&)>> sink(
            form_.Broker->MessageSink, [this](const std::string& text) { lastMessage_ = text; });
        for (size_t i = from; i < to; ++i) {
            // Problems of reading stay; those of an earlier check go.
            rows_[i].problems.resize(rows_[i].readProblems);
            ConvertRow(rows_[i], checkTargets_);
        }
    }
    LookUpStored(checkTargets_, from, to);
    for (size_t i = from; i < to; ++i) Decide(rows_[i], checkTargets_, seenKeys_);
    checkedRows_ = to;
    return to - from;
}

// Runs the whole file in steps of 1,000 rows, updating the progress display after each step.
void SpreadsheetImport::Check(ImportMode mode) {
    StartCheck(mode);
    // Steps of a few statements' worth of keys each.
    constexpr size_t kStep = 1000;
    ScopedProgress progress(Module().FormHost(),
                            GetLangMessage(dtClient, "TfrmImport", "sChecking", platform::DesignText("检查导入的资料")),
                            static_cast<int>(rows_.size()));
    while (CheckNext(kStep) > 0) progress.Update(static_cast<int>(checkedRows_), static_cast<int>(rows_.size()));
}

}  // namespace framework
