#pragma once
// The maintenance window over the main dataset (cdsMain) of its data module: main menu, tool bar and
// status bar; the three editing states Browse, Edit and Insert with the commands that move between
// them (add, edit, delete, cancel, exit; saving belongs to the single-table form); navigation; the
// enabling of every command by state, the user's rights, the shell's permission flags and the
// server's per-component overrides; rights that follow the creator of each record; the record
// counter; the required-field check before a record is posted; grid views; the manage-fields
// switch; the per-user input settings; and hooks for the colour rules.
//
// The form is the data module's host (TDataModuleHost): the data module asks it for the editing
// state, the record check before a post and the per-row rights after each scroll.

#include "framework/data/DataModuleHost.h"
#include "framework/forms/RadicalCF.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TClientDataSet;
class TDataSet;
class TImageList;
class TMainMenu;
class TMenuItem;
class TStatusBar;
class TToolBar;
class TToolButton;
class TwwClientDataSet;
class TwwCustomDBGrid;
}  // namespace platform

namespace framework {

struct RecordRights;

class TdmBase;
class TMT_Doc;
struct LayoutProblem;
class TfrmShowStatus;
class TfrmSearchDlg;
class TqvSearchDialog;
class TQBEForm;
class TQvUserIntl;

/// The per-user setting (group and item) that keeps whether the locate window matches smartly.
inline constexpr const char* kQuickLocateSettings = "QuickLocateSettings";
inline constexpr const char* kSmartMatchItem = "SmartMatch";

/// A required-field list in its normal form: parts "dataset:field,field" joined by ";", each part
/// trimmed, parts without a dataset or fields dropped, the fields of a dataset named again (ignoring
/// case) moved to its last part, every field list without blanks and repeated names.
std::string NormalizeRequiredFields(std::string_view list);

class TfrmBase : public TfrmRadical, public TDataModuleHost {
    QVR_CLASS(TfrmBase, TfrmRadical)

  public:
    explicit TfrmBase(platform::TComponent* owner);
    ~TfrmBase() override;

    // ---- components
    platform::TMainMenu* MainMenu;
    platform::TImageList* ImageList1;
    platform::TToolBar* ToolBar1;
    platform::TToolButton* btnAdd;
    platform::TToolButton* btnQuery;
    platform::TToolButton* btnEdit;
    platform::TToolButton* btnDelete;
    platform::TToolButton* btnPrint;
    platform::TToolButton* ToolButton1;
    platform::TToolButton* btnFirst;
    platform::TToolButton* btnPrior;
    platform::TToolButton* btnNext;
    platform::TToolButton* btnLast;
    platform::TToolButton* btnReFresh;
    platform::TToolButton* ToolButton6;
    platform::TStatusBar* Status;
    /// "资料(&D)"
    platform::TMenuItem* MenuItem1;
    platform::TMenuItem* miAdd;
    platform::TMenuItem* miQuery;
    platform::TMenuItem* miEdit;
    platform::TMenuItem* miDelete;
    platform::TMenuItem* miViewItem;
    platform::TMenuItem* miFirst;
    platform::TMenuItem* miPrior;
    platform::TMenuItem* miNext;
    platform::TMenuItem* miLast;
    platform::TMenuItem* NG;
    /// "功能(&F)"
    platform::TMenuItem* MenuItem11;
    platform::TMenuItem* miToolBar;
    platform::TMenuItem* miManager;
    /// Quick locate in the grid that has the focus (Ctrl+F).
    platform::TMenuItem* mnSearch;
    /// "退出(&X)"
    platform::TMenuItem* MenuItem16;
    platform::TMenuItem* miExit;
    /// Quick locate: caption "快速定位", messages through the broker, the window's texts from
    /// QvUserIntl1.
    TqvSearchDialog* qvSearchDialog1;
    TQvUserIntl* QvUserIntl1;

    // ---- fields
    TEditState EditState = esBrowse;
    /// Close after a successful save (run modes 7 and 8).
    bool CloseAfterSave = false;
    /// "dataset:field,field;dataset:field" checked before a record is posted.
    std::string RequiredFields;
    /// Field lists governed by rights 32/34 and 33/35, and the lists SYS024 switches off.
    std::string FieldGroupA;
    std::string FieldGroupB;
    std::string OptionalGroup1;
    std::string OptionalGroup2;
    /// "dataset:field" of the document number for View document and F11; empty: no documents.
    std::string DocumentSpec;
    /// View document looks numbers up in the item master (else in the document register).
    bool DocumentFromItems = true;
    bool SaveFailed = false;
    /// Per-user input settings: editing starts on the first page; adding goes on after a save.
    bool FocusPageOne = true;
    bool KeepOnAdd = true;
    /// While set, an add in Insert appends to the rows posted but not applied yet (an import's
    /// batch) instead of starting from an empty query.
    bool AddToPendingRows = false;
    /// Per-user setting: the locate window starts with smart matching (pinyin initials, traditional
    /// and full-width forms); off until the user turns it on.
    bool SmartLocate = false;
    /// The condition and order of the last query of the main dataset.
    std::string CurrentWhere;
    std::string CurrentOrder;
    /// Why the last query of the main dataset failed (it is closed then); nullopt when it ran.
    std::optional<std::string> LastQueryFailure;
    /// The query dialog; created by the single-table window, owned by the form.
    TQBEForm* QBEForm = nullptr;
    bool PreviewMode = false;
    /// The company's layout of this window; loaded on first need (LoadFormLayout).
    std::unique_ptr<TMT_Doc> LayoutDoc;

    // ---- right flags
    bool CanAdd = false;
    bool CanQuery = false;
    bool CanEdit = false;
    bool CanDelete = false;
    bool CanPrint = false;
    /// Field groups A and B visible (32, 33) or read-only (34, 35).
    bool GroupAVisible = false;
    bool GroupBVisible = false;
    bool GroupAReadOnly = false;
    bool GroupBReadOnly = false;
    /// Further rights for descendant jobs: 40, 41 and 45 follow the record's creator (49, 50, 52 for
    /// the group's records, 56, 57, 59 for others'); 43 and 44 do not.
    bool CanExtra40 = false;
    bool CanExtra41 = false;
    bool CanExtra43 = false;
    bool CanExtra44 = false;
    bool CanExtra45 = false;

    /// Whether the user's rights and the shell's run flags let a record be added (esInsert) or the
    /// current one be changed (esEdit): the rule the add and edit commands follow.
    bool MayEnter(TEditState state) const;
    /// MayEnter; when it says no, tells the user so, in the words the server refuses such a save with.
    bool CheckMayEnter(TEditState state);
    /// Whether a stored record of `creator` in `group` may be changed: the edit right that holds for
    /// it (by its creator, with right 31) and the shell's run flag, without moving to it.
    bool MayChangeRecordOf(const std::string& creator, const std::string& group) const;

    /// The progress windows opened from now on offer Cancel (the import's batches).
    void AllowProgressCancel(bool allow);
    /// Whether the user pressed Cancel of the progress window; lets the window take the click.
    bool ProgressCancelled();

    /// The data module as the base form needs it; nullptr without one.
    TdmBase* BaseModule() const;
    /// Its main dataset; nullptr without a data module.
    platform::TwwClientDataSet* MainDataSet() const;

    // ---- virtual operations, in slot order after the root's
    /// Empties the main dataset (condition "1=2") and appends a row in Insert.
    /* 1 */ virtual bool DoAdd(bool resetCarried);
    /// Edits the current row when the data module allows it.
    /* 2 */ virtual bool DoEdit();
    /// Deletes and applies the current row, after the user confirmed when `confirm`.
    /* 3 */ virtual bool DoDelete(bool confirm);
    /* 4 */ virtual bool DoQuery() { return true; }
    /* 5 */ virtual bool DoPrint() { return true; }
    /* 6 */ virtual bool DoSave() = 0;
    /// Discards the row being edited or added, asking first when `confirm` and it was changed.
    /* 7 */ virtual bool DoCancel(bool confirm);
    /// The exit command (DoExit would hide the control's exit notification): closes the form.
    /* 8 */ virtual bool DoExitForm();
    /* 9 */ virtual bool ViewDocument();
    /// Right flags from Rights (those following the record's creator only without right 31).
    /* 10 */ virtual void ApplyRights();
    /* 11 */ virtual void RequeryFromQBE();
    /* 12 */ virtual bool KeepEditAfterFailedSave() { return false; }
    /// Message 000003 and the focus on the first empty required field of `dataSet`; false then.
    /* 13 */ virtual bool CheckRequiredFields(platform::TDataSet* dataSet);
    /// The state text in panel 0 (1 Browse, 2 Edit, 3 Insert), then UpdateActions.
    /* 14 */ virtual void ShowState(int kind);
    /// After a scroll of the main dataset: rights by the record's creator and the record counter.
    /* 15 */ virtual void RecordChanged(platform::TDataSet* dataSet);
    /* 16 */ virtual void SaveGridViews();
    /* 17 */ virtual void LoadGridViews();
    /* 18 */ virtual void HighlightFields() {}
    /* 19 */ virtual void PrepareWhere(const std::string& where, std::string& out) { out = where; }
    /* 20 */ virtual bool ApplyColorQuery(const std::string& where, const std::string& order);
    /* 21 */ virtual bool ApplyColorQueryForKey();
    /* 22 */ virtual void AfterColorQuery() {}

    /// Re-runs the query of `dataSet`; for the main dataset it also becomes the current query and
    /// the colour rows follow it. "All" means no condition.
    virtual void SetQuery(platform::TClientDataSet* dataSet, const std::string& where,
                          const std::string& order);

    void SetEditState(TEditState state);
    /// Enters Edit or Insert around `startRow` (Edit or Append); back to Browse when it raises.
    void EnterEditState(TEditState state, const std::function<void()>& startRow);
    /// Adds "dataset:fields" parts to RequiredFields (see NormalizeRequiredFields).
    void MergeRequiredFields(const std::string& list);
    /// A per-user input setting of the program (`group`, element `name`); `defaultValue` when it is
    /// not set or cannot be read.
    bool GetInputSetting(const std::string& group, const std::string& name, bool defaultValue);
    /// Stores a per-user input setting for every program; false when the server refused it (nothing
    /// is shown: a setting that stays unsaved only comes back at its old value).
    bool SaveInputSetting(const std::string& group, const std::string& name, bool value);

    void UpdateActions() override;
    void GetHelpId(const std::string& base, std::string& id) override;
    void F2Lookup(uint16_t& key, platform::TWinControl* control) override;
    void F3Lookup(uint16_t& key, platform::TWinControl* control) override;
    void F4Lookup(uint16_t& key, platform::TWinControl* control) override;
    void F11Lookup(uint16_t& key, platform::TWinControl* control) override;
    void AfterShow() override;
    /// The company's layout applied to the form; its required components become required fields.
    void LoadFormLayout() override;
    void AfterInitialize() override;
    void InitVariables() override;
    void LoadUserRights() override;

    /// For date edits of jobs: a text holding only separators empties the bound date field.
    void DateFieldDBComboDlgExit(platform::TObject* sender);

    // ---- what the data module needs of its form
    TEditState CurrentEditState() const override { return EditState; }
    bool CheckRecordBeforePost(platform::TDataSet& dataSet) override { return CheckRequiredFields(&dataSet); }
    void MainRecordChanged(platform::TDataSet& dataSet) override { RecordChanged(&dataSet); }
    /// Posts the count as an idle message: the first screen of a query shows without waiting for it.
    bool CountRecordsLater(uint32_t opening) override;
    void ApplyLayoutDefaults() override;
    /// The stored values of a drop-down list on the form that is bound to the field.
    std::vector<std::string> OfferedValues(const platform::TField& field) const override;
    std::string DesignToScreen(const std::string& text) const override {
        return TfrmRadical::DesignToScreen(text);
    }
    std::string ScreenToDesign(const std::string& text) const override;
    std::optional<std::string> UnstorableCharacter(const std::string& screenText) const override;
    std::string UICodePage() const override { return TfrmRadical::UICodePage(); }
    platform::TModalResult ShowHostMessage(const std::string& text, platform::TMsgDlgType type,
                                           platform::TMsgDlgButtons buttons) override {
        return ShowMessageDialog(text, type, buttons);
    }
    /// The progress window (TfrmShowStatus), owned by the form while the work runs.
    void BeginProgress(const std::string& text, int maximum) override;
    void UpdateProgress(int position, int maximum) override;
    void StepProgress() override;
    void EndProgress() override;

  protected:
    void FormCreate(platform::TObject* sender) override;
    void WndProc(platform::TMessage& message) override;
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift) override;
    /// Bound to OnCloseQuery: the save question in Edit and Insert.
    virtual void FormCloseQuery(platform::TObject* sender, bool& canClose);

    /// The query dialog's current condition and order for RequeryFromQBE; empty without a dialog.
    virtual std::string QueryDialogWhere() const { return {}; }
    virtual std::string QueryDialogOrder() const { return {}; }

    /// One alert log entry for a step of the company's layout the window skipped.
    void LogSkippedLayoutStep(const LayoutProblem& problem) const;

    /// Whether the main dataset is open and in edit or insert state.
    bool MainEditing() const;
    /// Cancels the row being edited and every change not applied, back in Browse.
    void DiscardChanges();

    // ---- menu and tool-bar handlers
    void miAddClick(platform::TObject* sender);
    void miQueryClick(platform::TObject* sender);
    void miEditClick(platform::TObject* sender);
    void miDeleteClick(platform::TObject* sender);
    void miFirstClick(platform::TObject* sender);
    void miPriorClick(platform::TObject* sender);
    void miNextClick(platform::TObject* sender);
    void miLastClick(platform::TObject* sender);
    void miExitClick(platform::TObject* sender);
    void miToolBarClick(platform::TObject* sender);
    void miManagerClick(platform::TObject* sender);
    void miViewItemClick(platform::TObject* sender);
    void NGClick(platform::TObject* sender);
    void MenuItem11Click(platform::TObject* sender);
    void mnSearchClick(platform::TObject* sender);

    // ---- quick-locate events
    /// The window takes the tool bar's font and the form's converted texts, and preselects the
    /// grid's selected field.
    void qvSearchDialog1InitDialog(platform::TObject* sender, TfrmSearchDlg* dialog);
    /// An empty text: message E 000032 and the search is aborted.
    void qvSearchDialog1BeforeSearch(platform::TObject* sender, TfrmSearchDlg* dialog);
    /// Nothing found: message E 000032.
    void qvSearchDialog1AfterSearch(platform::TObject* sender, TfrmSearchDlg* dialog, bool& found);
    /// The chosen field becomes the grid's selected field.
    void qvSearchDialog1SelectField(platform::TObject* sender, TfrmSearchDlg* dialog,
                                    const std::string& fieldName, const std::string& displayLabel);

  private:
    void BuildToolBar();
    void BuildMenu();
    void BuildStatusBar();
    void BuildQuickLocate();
    void BindHandlers();
    /// The rights on the current record by its creator and group (with right 31).
    void ApplyRecordRights(platform::TDataSet& dataSet);
    const RecordRights& RightsOfRecord(const std::string& creator, const std::string& group) const;
    /// "row/total" in status panel 3; "row/..." while the total is being counted.
    void ShowRecordCounter(platform::TDataSet& dataSet);
    /// The idle message that counts the rows of an opening of the main dataset (WParam).
    static constexpr uint32_t WM_COUNTRECORDS = platform::WM_USER + 20;
    /// EX_POWER: named components enabled ("Y") or disabled.
    void ApplyExtraPowers();
    void ApplyFieldGroup(const std::string& list, bool readOnly);
    void ApplyOptionalGroups();
    /// Brings the control bound to `field` of `dataSet` into view (its pages) and focuses it.
    void FocusFieldControl(platform::TDataSet& dataSet, platform::TField& field);
    /// F11: the character picker into the control's field when DocumentSpec allows it.
    void PickDocument(platform::TWinControl* control);
    /// The grid the active control is or lies in; nullptr when none.
    platform::TwwCustomDBGrid* ActiveGrid() const;

    /// The progress window while long work runs; nullptr otherwise.
    TfrmShowStatus* statusWindow_ = nullptr;
    bool progressCancel_ = false;
};

}  // namespace framework
