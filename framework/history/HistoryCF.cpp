/*
 * Builds the history dialog of a single-table maintenance window in code and fills it from that
 * window's application server. Load takes the window, reads its key fields and asks GetHistory for
 * the current record's entries. The record page lists those entries and their field changes; the
 * deleted page lists what GetDeletedRecords answers for a search. Column labels and shown values
 * come from the window's fields, bound controls and choice lists, and are cached per column.
 * Restore and undelete write nothing: they store choice_, chosenValues_ and chosenMoment_ and
 * close with mrOk for the caller to apply.
 */
#include "framework/history/HistoryCF.h"

#include "framework/history/HistoryTexts.h"

#include "framework/data/Brokers.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/ShellTexts.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/language/CodeConverter.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/SplitText.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MakeControl.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringGrid.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>
#include <cstdlib>

namespace framework {
namespace {

using platform::DesignText;
using platform::TObject;
using platform::Variant;

// How many deleted records one search lists at most.
constexpr int kDeletedRows = 200;
// How many name columns the deleted records show beside their key.
constexpr size_t kNameColumns = 2;

// Every button is 25 pixels high, and its caption passes through DesignText.
platform::TButton* MakeButton(platform::TComponent* owner, platform::TWinControl* parent, const char* name,
                              const char* caption, int32_t left, int32_t top, int32_t width) {
    auto* button = platform::MakeControl<platform::TButton>(owner, parent, name, left, top, width, 25);
    button->SetCaption(DesignText(caption));
    return button;
}

// A null field counts as not numeric, so ShownValue's lookup of a column the dataset lacks falls
// through to plain conversion.
bool IsNumeric(const platform::TField* field) {
    return field && platform::IsNumericFieldType(field->DataType());
}

// A caption without its accelerator mark and the colon after it.
std::string BareCaption(std::string caption) {
    std::string bare;
    for (size_t i = 0; i < caption.size(); ++i) {
        // An '&' is dropped and the character after it is kept, so "&&" leaves one '&' and
        // "&Name:" becomes "Name". A final lone '&' stays.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        bare += caption[i];
    }
    // The colon must be the last character to go. A space after it keeps it, while spaces before
    // it are trimmed once it is removed.
    for (const std::string_view colon : {std::string_view(":"), std::string_view("\xA3\xBA")})
        if (bare.ends_with(colon)) bare.erase(bare.size() - colon.size());
    return std::string(platform::TrimmedView(bare));
}

// One line of a grid cell: line breaks and tabs of a text would break the row.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return text;
}

// The titles and one empty row (a grid keeps a row below its titles).
void ClearRows(platform::TStringGrid& grid) {
    // Row 1 is blanked cell by cell so the leftover data row shows nothing, while the titles in
    // row 0 stay.
    grid.SetRowCount(2);
    for (int32_t col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, 1, "");
}

}  // namespace

QVR_PUBLISHED(TfrmHistory, p) {}

// Escape triggers btnClose, which answers mrCancel; only restore and undelete answer mrOk.
TfrmHistory::TfrmHistory(platform::TComponent* owner) : TfrmQVDialog(owner) {
    SetName("frmHistory");
    SetPosition(platform::poOwnerFormCenter);
    SetClientWidth(600);
    SetClientHeight(440);

    pgHistory = platform::MakeControl<platform::TPageControl>(this, this, "pgHistory", 8, 8, 584, 392);
    // The deleted page is read lazily. The change handler reads it only on the first visit,
    // tracked by deletedRead_.
    pgHistory->OnChange = platform::MakeMethod(this, "pgHistoryChange", &TfrmHistory::pgHistoryChange);
    BuildRecordPage();
    BuildDeletedPage();
    pgHistory->SetActivePage(tsRecord);

    btnClose = MakeButton(this, this, "btnClose", "关闭(&C)", 517, 408, 75);
    btnClose->SetCancel(true);
    btnClose->SetModalResult(platform::mrCancel);
}

void TfrmHistory::BuildRecordPage() {
    tsRecord = new platform::TTabSheet(this);
    tsRecord->SetName("tsRecord");
    tsRecord->SetPageControl(pgHistory);
    tsRecord->SetCaption(DesignText("记录历史"));
    lblRecord = platform::MakeControl<platform::TLabel>(this, tsRecord, "lblRecord", 8, 8, 560, 16);
    lblRecord->SetCaption("");
    // The widths are given by position, one per title. The titles themselves are written later by
    // ShowTitles.
    sgEntries =
        MakeGrid(tsRecord, "sgEntries", 28, 170,
                 {THistoryText::Time, THistoryText::User, THistoryText::Action, THistoryText::Changes},
                 {130, 70, 44, 300});
    // Choosing an entry fills the grid below it and decides whether restore is enabled.
    sgEntries->OnSelectCell =
        platform::MakeMethod(this, "sgEntriesSelectCell", &TfrmHistory::sgEntriesSelectCell);
    sgFields =
        MakeGrid(tsRecord, "sgFields", 204, 110,
                 {THistoryText::Field, THistoryText::OldValue, THistoryText::NewValue}, {120, 210, 210});
    btnRestore = MakeButton(this, tsRecord, "btnRestore", "恢复此版本(&R)", 448, 326, 120);
    btnRestore->OnClick = platform::MakeMethod(this, "btnRestoreClick", &TfrmHistory::btnRestoreClick);
}

void TfrmHistory::BuildDeletedPage() {
    tsDeleted = new platform::TTabSheet(this);
    tsDeleted->SetName("tsDeleted");
    tsDeleted->SetPageControl(pgHistory);
    tsDeleted->SetCaption(DesignText("已删除记录"));
    lblSearch = platform::MakeControl<platform::TLabel>(this, tsDeleted, "lblSearch", 8, 12, 44, 16);
    lblSearch->SetCaption(DesignText("查找"));
    edSearch = platform::MakeControl<platform::TEdit>(this, tsDeleted, "edSearch", 56, 8, 300, 21);
    // Enter in the search box runs the same search as the button.
    edSearch->OnKeyDown = platform::MakeMethod(this, "edSearchKeyDown", &TfrmHistory::edSearchKeyDown);
    btnSearch = MakeButton(this, tsDeleted, "btnSearch", "查找(&S)", 364, 6, 90);
    btnSearch->OnClick = platform::MakeMethod(this, "btnSearchClick", &TfrmHistory::btnSearchClick);
    // The key, two name columns, who and when; the titles follow the form's fields (Load).
    sgDeleted = MakeGrid(tsDeleted, "sgDeleted", 36, 170,
                         {THistoryText::Key, THistoryText::Name, THistoryText::Name, THistoryText::DeletedBy,
                          THistoryText::DeletedAt},
                         {100, 100, 120, 70, 130});
    // Choosing a deleted record shows its last values below and decides whether undelete is
    // enabled.
    sgDeleted->OnSelectCell =
        platform::MakeMethod(this, "sgDeletedSelectCell", &TfrmHistory::sgDeletedSelectCell);
    sgValues =
        MakeGrid(tsDeleted, "sgValues", 212, 102, {THistoryText::Field, THistoryText::LastValue}, {120, 420});
    btnUndelete = MakeButton(this, tsDeleted, "btnUndelete", "恢复删除(&U)", 448, 326, 120);
    btnUndelete->OnClick = platform::MakeMethod(this, "btnUndeleteClick", &TfrmHistory::btnUndeleteClick);
}

// widths is indexed by column, so it needs at least as many entries as titles. Row 0 is fixed for
// the titles, and whole rows are selected.
platform::TStringGrid* TfrmHistory::MakeGrid(platform::TWinControl* parent, const char* name, int32_t top,
                                             int32_t height, const std::vector<THistoryText>& titles,
                                             const std::vector<int32_t>& widths) {
    auto* grid = platform::MakeControl<platform::TStringGrid>(this, parent, name, 8, top, 560, height);
    grid->SetColCount(static_cast<int32_t>(titles.size()));
    grid->SetFixedCols(0);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(18);
    grid->SetOptions({platform::goFixedVertLine, platform::goFixedHorzLine, platform::goVertLine,
                      platform::goHorzLine, platform::goRowSelect, platform::goColSizing});
    for (size_t col = 0; col < titles.size(); ++col)
        grid->SetColWidths(static_cast<int32_t>(col), widths[col]);
    // Recorded so ShowTitles can write the titles once the window's texts are converted.
    titles_.emplace_back(grid, titles);
    return grid;
}

// Runs on each Load. Load then overwrites the deleted grid's key title, and the name titles of any
// name columns it finds.
void TfrmHistory::ShowTitles() {
    // Texts of the interface already: written once the window's own texts were converted, which
    // would convert them a second time.
    for (const auto& [grid, titles] : titles_)
        for (size_t col = 0; col < titles.size(); ++col)
            grid->SetCells(static_cast<int32_t>(col), 0, HistoryText(*this, titles[col]));
}

void TfrmHistory::FormShow(TObject* sender) {
    TfrmQVDialog::FormShow(sender);
    // The maintenance window's name after the window's own.
    if (form_) SetCaption(HistoryText(*this, THistoryText::Caption) + " - " + form_->Caption());
}

// ---- loading

bool TfrmHistory::Load(TfrmSingle& form) {
    // Set before any check, so FieldLabel, ShownValue and FormShow can read through the window
    // even when loading fails.
    form_ = &form;
    TdmSingle* module = form.SingleModule();
    // Fails without touching the grids when there is no module or the server is not a dispatch
    // object.
    if (!module || !module->AppServer.IsDispatch()) return false;
    ShowTitles();
    // Names are trimmed and empty parts dropped, so "CODE, ,BRANCH" gives two key fields.
    keyFields_.clear();
    for (const std::string& name : platform::SplitText(module->KeyFields(), ","))
        if (!platform::TrimmedView(name).empty())
            keyFields_.push_back(ColumnKey(platform::TrimmedView(name)));

    // The deleted records' columns: the key, then the first text fields that are no key.
    std::string keyTitle;
    // The labels are joined by "/", for example "Code/Branch" for two key fields.
    for (const std::string& name : keyFields_) keyTitle += (keyTitle.empty() ? "" : "/") + FieldLabel(name);
    sgDeleted->SetCells(0, 0, keyTitle);
    nameColumns_.clear();
    // Takes at most kNameColumns string data fields that are neither audit nor key columns, in
    // dataset order. With fewer found, the remaining columns keep their default title.
    for (int i = 0; i < module->cdsMain->FieldCount() && nameColumns_.size() < kNameColumns; ++i) {
        const platform::TField* field = module->cdsMain->Fields(i);
        if (field->FieldKind() != platform::fkData || field->DataType() != platform::ftString ||
            TdmRadical::IsAuditField(field->FieldName()) ||
            std::ranges::find(keyFields_, ColumnKey(field->FieldName())) != keyFields_.end())
            continue;
        nameColumns_.push_back(ColumnKey(field->FieldName()));
        sgDeleted->SetCells(static_cast<int32_t>(nameColumns_.size()), 0, FieldLabel(field->FieldName()));
    }

    // Permissions are read once per Load; ShowEntryFields, ShowDeletedValues and both click
    // handlers rely on them.
    mayRestore_ = form.MayEnter(esEdit);
    mayUndelete_ = form.MayEnter(esInsert);
    const platform::TwwClientDataSet* main = module->cdsMain;
    // A record counts only in an active, non-empty dataset in browse state. Otherwise the record
    // page shows NoRecord, and the deleted page is opened and read at once.
    const bool hasRecord = main->Active() && !main->IsEmpty() && form.EditState == esBrowse;
    entries_.clear();
    if (hasRecord) {
        // Values are taken in key-field order, with an empty string for a field the dataset lacks.
        // The shown key separates its parts by four spaces.
        std::vector<Variant> key;
        std::string shownKey;
        for (const std::string& name : keyFields_) {
            const platform::TField* field = main->FindField(name);
            const std::string value = field ? field->AsString() : std::string();
            key.emplace_back(value);
            shownKey += (shownKey.empty() ? "" : "    ") + FieldLabel(name) + ": " + ShownValue(name, value);
        }
        // On a server failure the message is shown and Load answers false, leaving entries_ empty
        // and lblRecord as it was.
        try {
            entries_ = HistoryEntriesOf(platform::OleCall(
                module->AppServer, "GetHistory", {brokers::ForShell(Variant::ArrayOf(std::move(key)))}));
            SortFields(entries_);
        } catch (const platform::Exception& failure) {
            if (form.Broker) form.Broker->ShowMsg("E", "000032", {Variant(failure.Message())}, false);
            return false;
        }
        lblRecord->SetCaption(shownKey);
    } else {
        lblRecord->SetCaption(HistoryText(*this, THistoryText::NoRecord));
    }
    ShowEntries();
    if (!hasRecord) {
        pgHistory->SetActivePage(tsDeleted);
        ReadDeleted();
    }
    return true;
}

// Maps each data field's column to its text, or to nullopt when null. This is the base
// VersionAfter builds a version on.
TRowValues TfrmHistory::CurrentValues() const {
    TRowValues values;
    const platform::TwwClientDataSet* main = form_ ? form_->MainDataSet() : nullptr;
    if (!main) return values;
    for (int i = 0; i < main->FieldCount(); ++i) {
        const platform::TField* field = main->Fields(i);
        if (field->FieldKind() != platform::fkData) continue;
        values[ColumnKey(field->FieldName())] =
            field->IsNull() ? std::nullopt : std::optional<std::string>(field->AsString());
    }
    return values;
}

// ---- what the window shows

std::string TfrmHistory::FieldLabel(const std::string& column) const {
    // Cached in labels_, so the first label found for a column answers every later call. The
    // column name is replaced by the field's DisplayLabel, and that by the first bound control's
    // non-empty bare caption. For example, "&Name:" bound to NAME gives "Name".
    if (const auto known = labels_.find(column); known != labels_.end()) return known->second;
    std::string label = column;
    if (form_) {
        const platform::TwwClientDataSet* main = form_->MainDataSet();
        if (const platform::TField* field = main ? main->FindField(column) : nullptr)
            label = field->DisplayLabel();
        for (int i = 0; i < form_->ComponentCount(); ++i) {
            const platform::TComponent* control = form_->Components(i);
            if (!HasProperty(control, "DataField") || !HasProperty(control, "Caption") ||
                !platform::SameText(platform::TrimmedView(GetStringProperty(control, "DataField")), column))
                continue;
            const std::string caption = BareCaption(GetStringProperty(control, "Caption"));
            if (caption.empty()) continue;
            label = caption;
            break;
        }
    }
    return labels_.emplace(column, std::move(label)).first->second;
}

const platform::TwwDBCustomComboBox* TfrmHistory::ChoiceListOf(const std::string& column) const {
    // A null result is cached too, so the form's components are searched once per column. The
    // first combo with a map list on the column wins.
    if (const auto known = choiceLists_.find(column); known != choiceLists_.end()) return known->second;
    const platform::TwwDBCustomComboBox* found = nullptr;
    for (int i = 0; form_ && i < form_->ComponentCount() && !found; ++i) {
        const auto* combo = dynamic_cast<const platform::TwwDBCustomComboBox*>(form_->Components(i));
        if (combo && combo->MapList() && platform::SameText(combo->DataField(), column)) found = combo;
    }
    return choiceLists_.emplace(column, found).first->second;
}

std::string TfrmHistory::ShownValue(const std::string& column,
                                    const std::optional<std::string>& value) const {
    // A null value shows as empty. A choice-list item must match the stored value exactly. A
    // numeric text must parse in full: "12.50" shows as FloatToStr(12.5), while "12abc" or ""
    // falls through to screen conversion.
    if (!value) return "";
    if (form_) {
        // A choice list bound to the column shows the item that stands for the value.
        if (const platform::TwwDBCustomComboBox* combo = ChoiceListOf(column))
            for (int32_t item = 0; item < combo->Items()->Count(); ++item)
                if (combo->StoredValue(item) == *value) return combo->ShownText(item);
        const platform::TwwClientDataSet* main = form_->MainDataSet();
        if (IsNumeric(main ? main->FindField(column) : nullptr)) {
            char* end = nullptr;
            const double number = std::strtod(value->c_str(), &end);
            if (end && *end == '\0' && end != value->c_str()) return platform::FloatToStr(number);
        }
        return OneLine(form_->QvConverter->DataToScreen(Variant(*value)).ToStr());
    }
    return OneLine(*value);
}

std::string TfrmHistory::ActionText(char action) const {
    // 'I' reads as added and 'D' as deleted; any other action, 'U' included, reads as changed.
    if (action == 'I') return HistoryText(*this, THistoryText::Added);
    if (action == 'D') return HistoryText(*this, THistoryText::Deleted);
    return HistoryText(*this, THistoryText::Changed);
}

std::string TfrmHistory::WriterText(const THistoryEntry& entry) const {
    // A write from outside the server names the database account, where there is one.
    if (entry.outside) return "SQL" + (entry.outside->empty() ? std::string() : " (" + *entry.outside + ")");
    return entry.userId.empty() ? entry.programId : entry.userId;
}

std::string TfrmHistory::MomentText(const THistoryEntry& entry) const {
    // Without a window, or with an empty separator, style 1 and "/" are used.
    const int style = form_ ? form_->DateStyle : 1;
    const std::string separator = form_ && !form_->DateSeparator.empty() ? form_->DateSeparator : "/";
    return LocalMomentText(entry.changed, style, separator);
}

std::string TfrmHistory::ChangesText(const THistoryEntry& entry) const {
    // The arrow goes through design-to-screen conversion like any design text. An update reads,
    // for example, "Name: A → B; Price: 1 → 2".
    const std::string arrow = " " + QvConverter->DesignToScreen(Variant(DesignText("→"))).ToStr() + " ";
    std::string text;
    for (const THistoryField& field : entry.fields) {
        if (TdmRadical::IsAuditField(field.name)) continue;
        if (entry.action != 'U') {
            // A new or deleted record: the values it had, the empty ones left out.
            const std::string value =
                ShownValue(field.name, entry.action == 'I' ? field.newValue : field.oldValue);
            if (!value.empty()) text += (text.empty() ? "" : "; ") + FieldLabel(field.name) + ": " + value;
            continue;
        }
        text += (text.empty() ? "" : "; ") + FieldLabel(field.name) + ": " +
                ShownValue(field.name, field.oldValue) + arrow + ShownValue(field.name, field.newValue);
    }
    return text;
}

const THistoryEntry* TfrmHistory::EntryAt(const std::vector<THistoryEntry>& entries, int32_t row) const {
    // Grid row 1 is entries[0]; the title row and rows past the end give null.
    return row >= 1 && row <= static_cast<int32_t>(entries.size()) ? &entries[static_cast<size_t>(row - 1)]
                                                                   : nullptr;
}

void TfrmHistory::SortFields(std::vector<THistoryEntry>& entries) const {
    // In the order of the window's fields, as its pages and grid show them; the audit columns and
    // columns the window lacks after them.
    const platform::TwwClientDataSet* main = form_ ? form_->MainDataSet() : nullptr;
    const auto place = [main](const std::string& column) {
        const platform::TField* field = main ? main->FindField(column) : nullptr;
        // Known columns sort by dataset Index, then columns the window lacks at 100000, then audit
        // columns with 200000 added. An audit field at index 3 ranks 200003, after any unknown
        // column. The stable sort keeps the server's order among equal ranks.
        const int index = field ? field->Index() : 100000;
        return TdmRadical::IsAuditField(column) ? index + 200000 : index;
    };
    for (THistoryEntry& entry : entries)
        std::ranges::stable_sort(entry.fields, {},
                                 [&place](const THistoryField& field) { return place(field.name); });
}

void TfrmHistory::ShowEntries() {
    ClearRows(*sgEntries);
    // The row count grows only for a non-empty list, and row 1 is selected and shown either way.
    if (!entries_.empty()) sgEntries->SetRowCount(static_cast<int32_t>(entries_.size()) + 1);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto row = static_cast<int32_t>(i) + 1;
        sgEntries->SetCells(0, row, MomentText(entries_[i]));
        sgEntries->SetCells(1, row, WriterText(entries_[i]));
        sgEntries->SetCells(2, row, ActionText(entries_[i].action));
        sgEntries->SetCells(3, row, ChangesText(entries_[i]));
    }
    sgEntries->SetRow(1);
    ShowEntryFields(1);
}

void TfrmHistory::ShowEntryFields(int32_t row) {
    ClearRows(*sgFields);
    const THistoryEntry* entry = EntryAt(entries_, row);
    // The newest entry is the record as it is; a deleted one has no version to go back to.
    btnRestore->SetEnabled(entry && mayRestore_ && row > 1 && entry->action != 'D' &&
                           VersionAfter(entries_, static_cast<size_t>(row - 1), CurrentValues()).has_value());
    if (!entry || entry->fields.empty()) return;
    sgFields->SetRowCount(static_cast<int32_t>(entry->fields.size()) + 1);
    for (size_t i = 0; i < entry->fields.size(); ++i) {
        const THistoryField& field = entry->fields[i];
        const auto at = static_cast<int32_t>(i) + 1;
        sgFields->SetCells(0, at, FieldLabel(field.name));
        sgFields->SetCells(1, at, ShownValue(field.name, field.oldValue));
        sgFields->SetCells(2, at, ShownValue(field.name, field.newValue));
    }
}

void TfrmHistory::ReadDeleted() {
    // Set first, so a failed read still counts as read and the page change does not retry it.
    deletedRead_ = true;
    deleted_.clear();
    TdmSingle* module = form_ ? form_->SingleModule() : nullptr;
    if (module && module->AppServer.IsDispatch()) {
        try {
            // Sends the search text converted from screen to data, asking for at most kDeletedRows
            // records. On failure deleted_ stays empty.
            deleted_ = HistoryEntriesOf(
                platform::OleCall(module->AppServer, "GetDeletedRecords",
                                  {brokers::ForShell(QvConverter->ScreenToData(Variant(edSearch->Text()))),
                                   Variant(kDeletedRows)}));
        } catch (const platform::Exception& failure) {
            if (form_->Broker) form_->Broker->ShowMsg("E", "000032", {Variant(failure.Message())}, false);
        }
        SortFields(deleted_);
    }
    ClearRows(*sgDeleted);
    if (!deleted_.empty()) sgDeleted->SetRowCount(static_cast<int32_t>(deleted_.size()) + 1);
    for (size_t i = 0; i < deleted_.size(); ++i) {
        const THistoryEntry& entry = deleted_[i];
        const TRowValues values = LastValues(entry);
        const auto row = static_cast<int32_t>(i) + 1;
        std::string key;
        for (size_t k = 0; k < keyFields_.size(); ++k) {
            const auto found = values.find(keyFields_[k]);
            // A key value comes from the last values, then from the entry's key by position, and
            // is empty when neither has it.
            const std::optional<std::string> value =
                found != values.end() ? found->second
                                      : (k < entry.key.size() ? std::optional(entry.key[k]) : std::nullopt);
            key += (key.empty() ? "" : " / ") + ShownValue(keyFields_[k], value);
        }
        sgDeleted->SetCells(0, row, key);
        for (size_t name = 0; name < nameColumns_.size(); ++name) {
            const auto found = values.find(nameColumns_[name]);
            sgDeleted->SetCells(static_cast<int32_t>(name) + 1, row,
                                found != values.end() ? ShownValue(nameColumns_[name], found->second) : "");
        }
        // Columns 3 and 4 follow the key and the two name columns that MakeGrid laid out.
        sgDeleted->SetCells(3, row, WriterText(entry));
        sgDeleted->SetCells(4, row, MomentText(entry));
    }
    sgDeleted->SetRow(1);
    ShowDeletedValues(1);
}

void TfrmHistory::ShowDeletedValues(int32_t row) {
    ClearRows(*sgValues);
    const THistoryEntry* entry = EntryAt(deleted_, row);
    // Any listed record may be undeleted if insertion is allowed. btnUndeleteClick checks the key
    // again.
    btnUndelete->SetEnabled(entry && mayUndelete_);
    if (!entry || entry->fields.empty()) return;
    sgValues->SetRowCount(static_cast<int32_t>(entry->fields.size()) + 1);
    for (size_t i = 0; i < entry->fields.size(); ++i) {
        const auto at = static_cast<int32_t>(i) + 1;
        sgValues->SetCells(0, at, FieldLabel(entry->fields[i].name));
        // The old values of a deletion are the record's last values.
        sgValues->SetCells(1, at, ShownValue(entry->fields[i].name, entry->fields[i].oldValue));
    }
}

// ---- handlers

void TfrmHistory::sgEntriesSelectCell(TObject*, int32_t, int32_t row, bool&) {
    // Takes the row from the event rather than sgEntries->Row(), which still names the row being
    // left.
    ShowEntryFields(row);
}

void TfrmHistory::sgDeletedSelectCell(TObject*, int32_t, int32_t row, bool&) {
    ShowDeletedValues(row);
}

void TfrmHistory::pgHistoryChange(TObject*) {
    // Reads only on the first visit; later searches go through the button or Enter.
    if (pgHistory->ActivePage() == tsDeleted && !deletedRead_) ReadDeleted();
}

void TfrmHistory::btnSearchClick(TObject*) {
    ReadDeleted();
}

void TfrmHistory::edSearchKeyDown(TObject*, uint16_t& key, platform::TShiftState) {
    if (key != platform::VK_RETURN) return;
    // Zeroed so the key goes no further once the search has run.
    key = 0;
    ReadDeleted();
}

void TfrmHistory::btnRestoreClick(TObject*) {
    const int32_t row = sgEntries->Row();
    const THistoryEntry* entry = EntryAt(entries_, row);
    // Checks again what enabled the button, for the row current now.
    if (!entry || !mayRestore_) return;
    const std::optional<TRowValues> version =
        VersionAfter(entries_, static_cast<size_t>(row - 1), CurrentValues());
    if (!version) return;
    // Nothing is written here. The caller reads choice_, chosenValues_ and chosenMoment_ after
    // mrOk.
    choice_ = TChoice::Restore;
    chosenValues_ = *version;
    chosenMoment_ = MomentText(*entry);
    SetModalResult(platform::mrOk);
}

void TfrmHistory::btnUndeleteClick(TObject*) {
    const THistoryEntry* entry = EntryAt(deleted_, sgDeleted->Row());
    if (!entry || !mayUndelete_) return;
    // Asked again now: the key may have been given to a new record since the list was read.
    TdmSingle* module = form_->SingleModule();
    std::vector<Variant> key;
    for (const std::string& value : entry->key) key.emplace_back(value);
    std::vector<THistoryEntry> newest;
    try {
        // The second argument asks for just the newest entry of this key.
        newest = HistoryEntriesOf(
            platform::OleCall(module->AppServer, "GetHistory",
                              {brokers::ForShell(Variant::ArrayOf(std::move(key))), Variant(1)}));
    } catch (const platform::Exception& failure) {
        if (form_->Broker) form_->Broker->ShowMsg("E", "000032", {Variant(failure.Message())}, false);
        return;
    }
    // If the newest entry is not a deletion, the key is in use again. Every "%s" of the KeyTaken
    // text takes the shown key, and the list is read anew.
    if (newest.empty() || newest.front().action != 'D') {
        std::string shownKey;
        for (size_t k = 0; k < keyFields_.size() && k < entry->key.size(); ++k)
            shownKey += (shownKey.empty() ? "" : " / ") + ShownValue(keyFields_[k], entry->key[k]);
        const std::string text =
            platform::StringReplaceAll(HistoryText(*this, THistoryText::KeyTaken), "%s", shownKey);
        if (form_->Broker) form_->Broker->ShowMsg("E", "000032", {Variant(text)}, false);
        ReadDeleted();
        return;
    }
    // As with restore, the caller applies the record's last values after mrOk.
    choice_ = TChoice::Undelete;
    chosenValues_ = LastValues(*entry);
    chosenMoment_ = MomentText(*entry);
    SetModalResult(platform::mrOk);
}

}  // namespace framework
