#pragma once
// The record history window of a single-table maintenance window (F9, "记录历史"). Its first page
// lists the current record's changes newest first: when, who, what (added, changed, deleted) and
// the fields changed, with each field's old and new value as the window shows it (the labels of its
// controls, the items of its choice lists, texts in the screen's code page); the second page lists
// the program's deleted records, searchable by any of their values. From it the user restores an
// older version of the record or undeletes a record: the window only chooses; the maintenance
// window then changes (or adds) the record as the user would, and the user reviews and saves it,
// so rights, FLAG and every check of a save hold (RunRecordHistory).

#include "framework/forms/QVDialogCF.h"
#include "framework/history/HistoryTexts.h"
#include "framework/history/RecordVersions.h"

#include <map>
#include <string>
#include <vector>

namespace platform {
class TwwDBCustomComboBox;
class TButton;
class TEdit;
class TLabel;
class TPageControl;
class TStringGrid;
class TTabSheet;
}  // namespace platform

namespace framework {

class TfrmSingle;

class TfrmHistory : public TfrmQVDialog {
    QVR_CLASS(TfrmHistory, TfrmQVDialog)

  public:
    /// 600 by 440 with its two pages, centred over its owner.
    explicit TfrmHistory(platform::TComponent* owner);

    platform::TPageControl* pgHistory;
    platform::TTabSheet* tsRecord;
    /// The current record's key as the window shows it.
    platform::TLabel* lblRecord;
    /// Time, user, action and the fields changed, one entry a row, newest first.
    platform::TStringGrid* sgEntries;
    /// The selected entry's fields: label, old value, new value.
    platform::TStringGrid* sgFields;
    platform::TButton* btnRestore;
    platform::TTabSheet* tsDeleted;
    platform::TLabel* lblSearch;
    platform::TEdit* edSearch;
    platform::TButton* btnSearch;
    /// Key, names, who deleted and when, one deleted record a row, newest first.
    platform::TStringGrid* sgDeleted;
    /// The selected deleted record's last values.
    platform::TStringGrid* sgValues;
    platform::TButton* btnUndelete;
    platform::TButton* btnClose;

    /// What the user chose when the window closed with OK.
    enum class TChoice { None, Restore, Undelete };
    TChoice Choice() const { return choice_; }
    /// The values of the chosen version, or of the deleted record (GB, by upper-case column name).
    const TRowValues& ChosenValues() const { return chosenValues_; }
    /// When the chosen version was written or the record deleted, as the window shows it.
    const std::string& ChosenMoment() const { return chosenMoment_; }

    /// Reads the history of `form`'s current record (none in Browse without a record) and its
    /// rights to restore and undelete; false, told to the user, when the server gives none.
    bool Load(TfrmSingle& form);

    /// How the window shows a field: the caption of the form's control bound to it (the company's
    /// layout may rename it), else the field's label, else the column's name.
    std::string FieldLabel(const std::string& column) const;
    /// How the window shows a stored value of a column: the item of a choice list bound to it, a
    /// number as numbers show, a text in the screen's code page; empty for none.
    std::string ShownValue(const std::string& column, const std::optional<std::string>& value) const;

  protected:
    void FormShow(platform::TObject* sender) override;

  private:
    void BuildRecordPage();
    void BuildDeletedPage();
    /// A grid of `titles` selecting whole rows.
    platform::TStringGrid* MakeGrid(platform::TWinControl* parent, const char* name, int32_t top,
                                    int32_t height, const std::vector<THistoryText>& titles,
                                    const std::vector<int32_t>& widths);
    /// The grids' titles in the interface's language.
    void ShowTitles();
    /// The form's choice list (items "shown<TAB>value") bound to the column; nullptr without one.
    const platform::TwwDBCustomComboBox* ChoiceListOf(const std::string& column) const;
    std::string ActionText(char action) const;
    std::string WriterText(const THistoryEntry& entry) const;
    std::string MomentText(const THistoryEntry& entry) const;
    /// "label: old → new; ..." of an entry's fields.
    std::string ChangesText(const THistoryEntry& entry) const;

    /// The fields of each entry in the order of the window's fields.
    void SortFields(std::vector<THistoryEntry>& entries) const;
    void ShowEntries();
    void ShowEntryFields(int32_t row);
    void ReadDeleted();
    void ShowDeletedValues(int32_t row);
    /// The current record's values, GB by upper-case column name.
    TRowValues CurrentValues() const;
    /// The entry the grid's `row` shows; nullptr for a row without one.
    const THistoryEntry* EntryAt(const std::vector<THistoryEntry>& entries, int32_t row) const;

    void sgEntriesSelectCell(platform::TObject* sender, int32_t col, int32_t row, bool& canSelect);
    void sgDeletedSelectCell(platform::TObject* sender, int32_t col, int32_t row, bool& canSelect);
    void pgHistoryChange(platform::TObject* sender);
    void btnSearchClick(platform::TObject* sender);
    void edSearchKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void btnRestoreClick(platform::TObject* sender);
    void btnUndeleteClick(platform::TObject* sender);

    TfrmSingle* form_ = nullptr;
    /// What FieldLabel and ChoiceListOf found, by column: the form's controls do not change while
    /// the window shows.
    mutable std::map<std::string, std::string> labels_;
    mutable std::map<std::string, const platform::TwwDBCustomComboBox*> choiceLists_;
    /// Each grid with its columns' titles.
    std::vector<std::pair<platform::TStringGrid*, std::vector<THistoryText>>> titles_;
    std::vector<std::string> keyFields_;
    /// The text columns the deleted records show after their key.
    std::vector<std::string> nameColumns_;
    std::vector<THistoryEntry> entries_;
    std::vector<THistoryEntry> deleted_;
    bool deletedRead_ = false;
    bool mayRestore_ = false;
    bool mayUndelete_ = false;
    TChoice choice_ = TChoice::None;
    TRowValues chosenValues_;
    std::string chosenMoment_;
};

/// The single-table window's history command: shows the window over `form` and carries out what
/// the user chose there. A version to restore becomes an edit of the record with the version's
/// values in the fields that differ (key and audit fields aside); a record to undelete becomes a
/// new record with its last values, refused when its key was taken again meanwhile.
void RunRecordHistory(TfrmSingle& form);

}  // namespace framework
