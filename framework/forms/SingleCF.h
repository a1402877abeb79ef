#pragma once
// The window of a single-table maintenance job: the record is edited on detail pages (the job puts
// its controls on tbsHead1), the query result is browsed in the grid gdHead on the last page, and the
// user-defined fields have a page between them. It saves (keeping on adding, or closing after a save
// in the run modes that hand over values), keeps the pages to the user's rights while editing, walks
// Enter through the fields and the pages to the save, sorts the grid by a title click, carries the
// selection column, lays out and highlights key and required fields, and carries out the run modes
// the shell sets.
//
// It also carries the commands around the result: the query command runs the query dialog
// (framework/query), whose saved schemes the query button lists as a menu that runs a scheme
// directly; print and preview (DoPrint, a hook for the job), the voucher-format menus with the
// workstation's default format, batch selection and batch print over the grid's selected rows, the
// two spreadsheet exports, the calculator on the active control and the per-user options; and what an
// administrator sets up per company: colour rules with their filter, user-defined fields, the form
// layout, links to other jobs and XML imports (run mode 11).

#include "framework/forms/BaseCF.h"
#include "framework/forms/LinkCondition.h"
#include "framework/query/QueryHost.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Geometry.h"
#include "platform/vcl/Grid.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
struct PrintDocument;
class TBrush;
class TCanvas;
class TField;
class TFont;
class TPageControl;
class TPanel;
class TPopupMenu;
class TStringList;
class TTabSheet;
class XmlNode;
}  // namespace platform

namespace framework {

class TdmSingle;
class TFDBGrid;
class TQvBtnDBEdit;
class TQvDBComboBox;
struct TColorCondition;
struct TUDFField;
class TUDFFields;
class TColorComponents;
class TColorQBEForm;

/// The class of the options dialog (a TfrmQVDialog with the check boxes chkKeepOnAdd ...
/// chkMoneyThousand), set by whoever links it in; nullptr leaves the options command disabled.
extern const platform::ClassInfo* OptionsDialogClass;

class TfrmSingle;
/// The spreadsheet import (framework/import, which builds on the forms), set by whoever links it in:
/// the menu command's dialog (nullptr leaves the command disabled), and the import without a window
/// of run mode 12, which answers the report for ReturnValue.
struct SpreadsheetImportHooks {
    void (*showDialog)(TfrmSingle& form) = nullptr;
    platform::Variant (*runUnattended)(TfrmSingle& form, const platform::Variant& param) = nullptr;
};
extern SpreadsheetImportHooks SpreadsheetImportCommands;
/// The record history command (F9, "记录历史"), set by whoever links the history window in
/// (framework/history): shows the window over the form and carries out what the user chose there.
/// nullptr leaves the command disabled.
extern void (*ShowRecordHistory)(TfrmSingle& form);

/// Controls bound to a key field, to a required field: their colours.
inline constexpr platform::TColor kKeyFieldColor = 0x00C8C800;       // RGB (0, 200, 200)
inline constexpr platform::TColor kRequiredFieldColor = 0x00AFFFFF;  // RGB (255, 255, 175)

class TfrmSingle : public TfrmBase, public TQueryHost {
    QVR_CLASS(TfrmSingle, TfrmBase)

  public:
    /// 733 by 447 with the pages, the grid, the user-defined field editors, the commands and menus
    /// of the single-table window.
    explicit TfrmSingle(platform::TComponent* owner);
    ~TfrmSingle() override;

    // ---- components
    platform::TToolButton* btnOK;
    platform::TToolButton* btnCancel;
    platform::TPanel* pnlHead;
    /// Below the pages; hidden and empty until the company's layout puts controls there.
    platform::TPanel* pnlFoot;
    platform::TPageControl* pgHead;
    /// The job's fields.
    platform::TTabSheet* tbsHead1;
    /// The user-defined fields; its tab stays hidden.
    platform::TTabSheet* tbsUDF;
    /// The query result; its tab shows only while browsing.
    platform::TTabSheet* tbsBrowse;
    TFDBGrid* gdHead;
    /// Sort arrows of the grid titles (0 ascending, 1 descending).
    platform::TImageList* SortMapList;
    /// The calculator and colour-filter pictures, appended to ImageList1 at creation.
    platform::TImageList* imgSingle;
    platform::TMenuItem* miPreview;
    platform::TMenuItem* miPrint;
    platform::TMenuItem* miVoucherFormats;
    /// The record history (F9), while browsing with the right to query.
    platform::TMenuItem* miHistory;
    platform::TMenuItem* miOK;
    platform::TMenuItem* miCancel;
    platform::TMenuItem* miExport;
    platform::TMenuItem* miTable2Excel;
    platform::TMenuItem* miTable2Excel2;
    platform::TMenuItem* P1;
    platform::TMenuItem* miBBPrint;
    platform::TMenuItem* miBBSelectAll;
    platform::TMenuItem* miBBUnSelectAll;
    platform::TMenuItem* miTools;
    platform::TMenuItem* miCacl;
    platform::TMenuItem* miOptions;
    /// The spreadsheet import (SpreadsheetImportCommands); hidden without it.
    platform::TMenuItem* miImport;
    platform::TPopupMenu* popOpenF2Window;
    /// The saved query schemes of btnQuery.
    platform::TPopupMenu* mnCondition;
    platform::TPopupMenu* popPrint;
    platform::TMenuItem* miDirectPrint;
    platform::TMenuItem* miPriewPrint;
    platform::TMenuItem* miVoucherFormatsPrint;
    platform::TPopupMenu* pmMultiSelect;
    platform::TPopupMenu* pmColorCondition;

    // ---- fields
    /// Focused after an add and after an edit starts; set by the job form.
    platform::TWinControl* FirstAddControl = nullptr;
    platform::TWinControl* FirstEditControl = nullptr;
    /// Per detail page, the name of the control Enter leaves the page from.
    platform::TStringList& PageEndControls() const { return *pageEndControls_; }
    /// Enter on it saves the record.
    platform::TWinControl* LastDetailControl = nullptr;
    /// The active page before the current change.
    platform::TTabSheet* PreviousPage = nullptr;
    bool ColorManage = false;
    /// The colour rules of the grid and the edits, while colour management is on.
    std::unique_ptr<TColorComponents> ColorComponents;
    /// The colour filter dialog, when the rules colour gdHead.
    TColorQBEForm* ColorQBEForm = nullptr;
    /// The user-defined fields recomputed when one of their source fields changes.
    std::unique_ptr<TUDFFields> UDFDefinitions;
    /// Created at run time, right of ToolButton6.
    platform::TToolButton* ColorButton = nullptr;
    platform::TToolButton* CalcButton = nullptr;
    bool StartQueryApplied = false;
    bool CloseAfterShow = false;
    bool SortByTitle = false;
    bool AttachmentsEnabled = false;
    platform::TStringList& AttachmentKeys() const { return *attachmentKeys_; }
    /// Link column names joined with the character 3.
    std::string LinkFields;
    bool LinkArmed = false;
    /// The field that gives a record's voucher kind; empty: the first key field.
    std::string VoucherKeyField;

    /// The data module as this form needs it; nullptr without one.
    TdmSingle* SingleModule() const;
    /// The values a record added in this window starts with, one per field of cdsMain: the new
    /// record of DoAdd(true) before anything is typed (the job's, the shell's, the layout's and the
    /// user-defined fields' defaults, empty text and 0 for the rest). The rows, the record being
    /// browsed and the values kept for the next add stay as they are.
    std::vector<platform::Variant> NewRecordValues();
    /// After an import: the last query again, so that the grid shows what is stored now.
    void RefreshAfterImport();
    /// Asks whether a file the window wrote (a report, a template) should be opened now.
    bool AskToOpenFile(const std::string& fileName);
    /// The field list RequiredFields holds for a dataset (ignoring case); empty when none.
    std::string RequiredFieldsOf(const std::string& dataSetName) const;

    // ---- virtual operations, in slot order after the base form's
    /// The page the user turned to; while editing the browse page and blocked pages turn back.
    virtual void pgHeadChange(platform::TObject* sender);
    /// The main dataset's field `field` when `table` is the main table; nullptr otherwise.
    virtual platform::TField* FieldOfMainTable(const std::string& table, const std::string& field);
    /// The attachment window for the current record, when attachments are enabled; reports that the
    /// window is not installed when it is missing.
    virtual void OpenAttachments();
    /// Whether the current record's key text is among AttachmentKeys.
    virtual bool HasAttachment();
    /// The key texts of the records of this program and company that have attachments, sorted.
    virtual void LoadAttachmentKeys();
    /// Outside a GB system, editable combo boxes on main-table fields become required fields.
    virtual void RequireEditableCombos();
    /// Batch print and the selection follow the print command and the state; the grid's selection
    /// column shows while rows can be selected.
    virtual void UpdateBatchMenu();
    /// The server's value of `definition` for the current record (empty when it gives none); a
    /// source outside the main dataset takes its value from `values` ([0, i] names, [1, i] values).
    virtual void QueryUDFValue(const TUDFField& definition, const platform::Variant& values,
                               std::string& text);
    /// A hooked source field changed: every definition listing it is computed anew.
    virtual void UDFSourceChanged(platform::TField* field);
    /// For "TABLE.FIELDx" of the main table: the main dataset's field FIELD; nullptr otherwise.
    virtual platform::TField* FieldOfQualifiedName(const std::string& name);
    /// Re-queries with the ticked colour conditions of gdHead added to the current condition.
    virtual void ApplyColorFilter();
    /// A colour menu entry: its condition alone is ticked, then the colour filter runs.
    virtual void ColorConditionClick(platform::TObject* sender);
    /// After the query dialog was prepared.
    virtual void AfterPrepareQuery() {}
    /// Adds a record with the fields of `param` ([0, i] names, [1, i] values) preset; the form
    /// closes after the save.
    virtual void AddWithPresets(const platform::Variant& param);
    /// The same for an edit of the current record.
    virtual void EditWithPresets(const platform::Variant& param);
    /// Starts the job the selected cell of `grid` links to, with a condition of the record's values.
    virtual void FollowLink(platform::TwwCustomDBGrid* grid, platform::TDataSet* dataSet);
    /// Runs the saved scheme a menu entry of btnQuery names.
    virtual void SavedConditionClick(platform::TObject* sender);
    /// The print format of `program`'s voucher kind `kind` (or of every kind): ["0", format], or
    /// ["N", ""] without one.
    virtual void GetPrintFormat(const std::string& program, const std::string& kind,
                                platform::Variant& answer);
    /// Under SYS060 "Y" the default print format and its second value; ["N", ""] otherwise or on error.
    virtual void GetDefaultPrintFormat(const std::string& program, const std::string& kind,
                                       platform::Variant& answer);
    /// For each link of `program` under `key`: "MR004,C,value;" ("N" for a value that is no text),
    /// the value being the link's target column in `table` (or `otherTable`) under `where`.
    virtual void GetLinkedFieldTypes(const std::string& program, const std::string& table, std::string& text,
                                     const std::string& where, const std::string& key,
                                     const std::string& otherTable);
    /// The current record's voucher kind: the value of VoucherKeyField, or of the first key field.
    virtual void GetVoucherKey(std::string& key);
    /// The program's voucher formats (WARRANT) as radio items of `menu`, read once unless `refresh`;
    /// the workstation's default for the current record's kind checked.
    virtual void FillVoucherFormats(platform::TMenuItem* menu, bool refresh);
    /// Run mode 11: adds and saves the records an XML document describes.
    virtual void ImportXml(const std::string& text);
    /// For derived jobs: the next serial number of the last key field under the current record's
    /// other key values, beginning with the record's date (the data module's SerialDateField, else
    /// today) in the company's date style. "unknown", after message E 000033, when none is to be had.
    virtual void GetNextSerial(std::string& serial);

    // ---- overrides of the base form
    bool DoAdd(bool resetCarried) override;
    bool DoEdit() override;
    bool DoQuery() override;
    /// Posts and applies the record; keeps adding, closes or returns to Browse after a success.
    bool DoSave() override;
    bool DoCancel(bool confirm) override;
    /// The base's delete; once it succeeded, the record's attachments go too.
    bool DoDelete(bool confirm) override;
    bool CheckRequiredFields(platform::TDataSet* dataSet) override;
    void ShowState(int kind) override;
    void HighlightFields() override;
    void SetQuery(platform::TClientDataSet* dataSet, const std::string& where,
                  const std::string& order) override;
    void UpdateActions() override;
    void InitVariables() override;
    void LoadUserRights() override;
    void AfterInitialize() override;
    void AfterShow() override;
    /// The base's lookup, then the user-defined field lookup on their edits.
    void F2Lookup(uint16_t& key, platform::TWinControl* control) override;
    void SetupUserFields() override;
    /// The base's, then the company's layout of the grid's columns.
    void LoadFormLayout() override;

    /// The calculator of the shell on `control`: it starts from the control's text (its field's) and
    /// writes the result back where the control allows it. Errors are swallowed.
    void Calculator(platform::TWinControl* control);
    // ---- what the query dialog needs of its form
    TBrokers* QueryBroker() const override { return Broker; }
    TdmRadical* QueryDataModule() const override { return DataModule; }
    uint8_t QuerySqlType() const override { return SqlType; }
    platform::TComponent* QueryControls() override { return this; }
    void QuerySchemesChanged() override;
    void QuerySchemeRenamed(const std::string& oldCaption, const std::string& newCaption) override;

    // ---- what the data module needs of its form
    bool AllowsSortByColumn() const override { return SortByTitle; }
    void ApplyUserFieldDefaults() override;
    bool ColorManagementActive() const override;
    void RefreshColorRows(bool afterInsert) override;
    void ResetRowColors() override;
    void ApplyRowColors(platform::TDataSet& colorDataSet) override;

    /// The colour menu of ColorButton, one owner-drawn entry per condition of gdHead; false when
    /// there is none.
    bool BuildColorMenu();
    bool IsRowSelected(const platform::TDataSet& dataSet) const override;
    void SelectionColumnChanged() override;

    /// Whether the grid marks the main dataset's current row; toggling it repaints the grid.
    bool RowSelected() const;
    void ToggleRowSelection();
    /// How many rows the grid marks.
    size_t SelectedRowCount() const { return selectionOrder_.size(); }

  protected:
    /// Around the DoPrint of every selected row in a batch print; a job that prints the rows
    /// together collects them between the two.
    virtual void BeginBatchPrint() {}
    virtual void EndBatchPrint() {}
    /// The key of the main dataset's current row, as the batch selection keeps it.
    std::string CurrentRowKey() const;
    /// Prints the rows of the keys (none: the whole result, fetched to its end) as a list of the
    /// grid's columns (ListPrint.h): previewed in PreviewMode, else printed. Where there is no
    /// preview window or no printer, the list is written as a PDF file in the user's export folder
    /// and the user may open it. False when nothing could be printed or written.
    bool PrintResultList(const std::vector<std::string>& rowKeys);

    void FormCreate(platform::TObject* sender) override;
    void FormShow(platform::TObject* sender) override;
    void FormClose(platform::TObject* sender, platform::TCloseAction& action) override;
    void FormResize(platform::TObject* sender) override;
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift) override;
    void FormKeyPress(platform::TObject* sender, char& key) override;

    std::string QueryDialogWhere() const override;
    std::string QueryDialogOrder() const override;

    // ---- handlers
    void miOKClick(platform::TObject* sender);
    void miCancelClick(platform::TObject* sender);
    void pgHeadChanging(platform::TObject* sender, bool& allowChange);
    void gdHeadDblClick(platform::TObject* sender);
    void gdHeadKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void gdHeadColEnter(platform::TObject* sender);
    void gdHeadTitleButtonClick(platform::TObject* sender, const std::string& fieldName);
    void gdHeadCalcTitleImage(platform::TObject* sender, platform::TField* field, int32_t& index);
    void gdHeadCalcTitleAttributes(platform::TObject* sender, const std::string& fieldName,
                                   platform::TFont* font, platform::TBrush* brush,
                                   platform::TAlignment& alignment);
    void gdHeadMouseDown(platform::TObject* sender, platform::TMouseButton button,
                         platform::TShiftState shift, int32_t x, int32_t y);
    void gdHeadMouseMove(platform::TObject* sender, platform::TShiftState shift, int32_t x, int32_t y);
    void gdHeadKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void gdHeadCalcCellColors(platform::TObject* sender, platform::TField* field,
                              platform::TGridDrawState state, bool highlight, platform::TFont* font,
                              platform::TBrush* brush);
    void btnColorQueryClick(platform::TObject* sender);
    /// An entry of the colour menu painted in its condition's colours.
    void ColorMenuDrawItem(platform::TObject* sender, platform::TCanvas* canvas, const platform::TRect& rect,
                           bool selected);
    // print, batch, export and tools (SingleCFPrint.cpp, SingleCFBatch.cpp, SingleCFTools.cpp)
    void miPrintClick(platform::TObject* sender);
    void miPreviewClick(platform::TObject* sender);
    void MenuItem1Click(platform::TObject* sender);
    void popPrintPopup(platform::TObject* sender);
    void MenuItemVoucherFormatClick(platform::TObject* sender);
    void P1Click(platform::TObject* sender);
    void miBBPrintClick(platform::TObject* sender);
    void miBBSelectAllClick(platform::TObject* sender);
    void miBBUnSelectAllClick(platform::TObject* sender);
    void miTable2ExcelClick(platform::TObject* sender);
    void miTable2Excel2Click(platform::TObject* sender);
    void miCaclClick(platform::TObject* sender);
    void btnCalcClick(platform::TObject* sender);
    void miOptionsClick(platform::TObject* sender);
    void miImportClick(platform::TObject* sender);
    void miHistoryClick(platform::TObject* sender);

  private:
    // ---- design (SingleCFLayout.cpp)
    void BuildCommands();
    void BuildMenus();
    void BuildPages();
    void BuildGrid();
    void BuildUserFieldEditors();
    void BindHandlers();
    /// ColorButton and CalcButton right of ToolButton6.
    void CreateRunTimeButtons();

    // ---- pages and keys (SingleCFPages.cpp)
    /// PageEndControls and LastDetailControl from the controls on the detail pages.
    void FindPageEnds();
    /// Shows the page after (or before) the active one, as the user's turn to it.
    void TurnPage(bool forward);
    /// The page Ctrl+Shift+Tab and Ctrl+Page Up wrap to from the first page while editing.
    platform::TTabSheet* LastPageBeforeBrowse() const;
    void ShowPage(platform::TTabSheet* page);
    void FocusIfPossible(platform::TWinControl* control);
    /// Enter while a record is being edited: save, next page or next control; true when taken.
    bool EnterKey(platform::TWinControl* control);
    bool IsPageEnd(const platform::TWinControl& control) const;

    /// Whether `name` is one of the comma-separated names of `list` (trimmed, ignoring case).
    static bool IsListed(const std::string& list, const std::string& name);

    // ---- editing (SingleCFEditing.cpp)
    /// After a save that left the record in neither edit nor insert state: back into edit.
    void ReturnToEdit();
    /// Applies cdsMain's changes through the data module; when they are not applied, the reason and
    /// message E 000008. The save's second half, also that of an import's batch.
    bool ApplyMainChanges();

    // ---- grid (SingleCFGrid.cpp)
    /// The key values of the row `dataSet` reads, joined with "||".
    std::string RowKey(const platform::TDataSet& dataSet) const;
    bool OnSelectionColumn() const;
    void SelectRow(const std::string& key);
    void ClearSelection();
    /// Moves the main dataset to the row of a selection key; false when it is gone.
    bool GoToRowKey(const std::string& key);

    // ---- printing (SingleCFListPrint.cpp)
    /// Writes the list as a PDF file and offers to open it.
    bool PrintListToPdf(const platform::PrintDocument& document);

    // ---- tools (SingleCFTools.cpp)
    /// Whether a "+", "*" or "/" typed into `control` opens the calculator: it is bound to a
    /// numeric field.
    bool TakesCalculatorKeys(platform::TWinControl* control) const;
    /// The options the user confirmed, applied to the form and its data module at once.
    void ApplyOptions(const platform::TComponent& dialog);

    // ---- start (SingleCFShow.cpp)
    /// What the run mode asks for once the form is shown: add, edit, print, or a record with the
    /// shell's values.
    void RunStartMode();
    void ImportUnattended();
    /// Runs the shell's start condition as the first query and says when it found nothing; a condition
    /// the server refuses is logged and raised (the shell's show call fails with its reason).
    void ApplyStartCondition(const std::string& condition);
    /// The grid columns that link to other jobs (LinkFields).
    void LoadLinkFields();

    // ---- colour rules (SingleCFColors.cpp)
    /// The program's colour rules, its colour menu and its filter dialog, when colour management is on.
    void LoadColorRules();
    /// The conditions of the component colouring gdHead; nullptr without one.
    std::vector<TColorCondition>* GridColorConditions() const;
    /// The key values of the current row as the colour dataset's Locate takes them.
    platform::Variant CurrentKeyValues() const;
    /// Colour management switched off while the window is open: the controls get their own looks
    /// back, the grid and the scrolls stop colouring and the colour button goes.
    void StopColorManagement();

    // ---- user-defined field lookups (SingleCFUDFLookup.cpp)
    /// The hints of the user-defined field edits: their lookup as the layout sets it up, or phrases.
    void SetUDFHints();
    /// F2 on a user-defined field edit: the common phrases or the lookup window the layout names; the
    /// field takes what was chosen (a cancelled lookup empties it).
    void UDFLookup(platform::TDataSet& dataSet, platform::TWinControl& control);

    // ---- attachments (SingleCFAttachments.cpp)
    /// The current record's key values in key order, joined with "||".
    std::string AttachmentKeyText() const;

    // ---- XML import (SingleCFImport.cpp)
    /// The records entered and posted but not applied yet.
    struct ImportBatch;
    /// Adds, fills (from `head`, its head row) and posts one record of an import document into
    /// `batch`, every check of a save but the server's made; throws what stops the import.
    void ImportRecord(const platform::XmlNode& record, const platform::XmlNode& head, int number,
                      const std::vector<std::string>& headFields, const std::vector<std::string>& bodyFields,
                      ImportBatch& batch);
    /// Imports the records into batches and saves them; a record that stops the import is left in
    /// the batch's `stop`, to be told once the window's views follow again.
    void ImportRecords(const std::vector<platform::XmlNode>& records, const std::vector<std::string>& headFields,
                       const std::vector<std::string>& bodyFields, ImportBatch& batch);
    /// Applies the batch as one save. When the server refuses one of its records, the records before
    /// it are applied and that one stops the import (the batch's `stop`): false then.
    bool SaveImportBatch(ImportBatch& batch);
    /// Drops the record `number` (from 1) that could not be imported and tells the user; the window
    /// stays open on the records saved before it.
    void StopImport(int number, const std::string& reason);

    // ---- links (SingleCFLinks.cpp)
    /// Whether `fieldName` is one of LinkFields (ignoring case).
    bool IsLinkField(const std::string& fieldName) const;
    /// The link the selected cell of `grid` follows and the target's condition; none when the
    /// definitions or the values leave nothing to follow.
    void FindLink(platform::TwwCustomDBGrid& grid, platform::TDataSet& dataSet, std::optional<TLinkRow>& row,
                  std::optional<std::string>& condition);
    /// The grid's hint, when it has none, from the colour rule of the current record.
    void ShowColorHint();

    // ---- user-defined fields (SingleCFUserFields.cpp)
    /// Replaces the change handler of every source field of UDFDefinitions by UDFSourceChanged.
    void HookUserFieldSources();
    // ---- queries (SingleCFQuery.cpp)
    /// The query dialog, created when missing, prepared for the main dataset.
    void PrepareQueryDialog();
    /// The dialog prepared unless it exists already.
    void PrepareQueryDialogOnce();
    /// The saved query schemes of the user as the entries of mnCondition.
    void ListQuerySchemes();
    /// Re-queries the main dataset with `topRows` rows at most, back in Browse; a failure is reported
    /// to the user.
    void RunQuery(const std::string& where, const std::string& order, int32_t topRows);
    /// The same re-query; a failure is handed back (the server's reason), not reported.
    std::optional<std::string> TryQuery(const std::string& where, const std::string& order, int32_t topRows);
    /// The server's row limit for the next query, where the dialect has one.
    void SetTopRow(int32_t topRows);
    /// A saved scheme that did not run: E 000032 naming it, with the server's reason when it has one.
    void ReportSchemeNotRun(const std::string& caption, const std::string& reason);
    /// The server's reason in the form's message dialog, then the failed query's "000001".
    void ReportQueryFailure(const std::string& failure);

    std::unique_ptr<platform::TStringList> pageEndControls_;
    /// Source fields being recomputed from: a definition that feeds itself stops there.
    std::set<const platform::TField*> recomputing_;
    std::unique_ptr<platform::TStringList> attachmentKeys_;
    /// Rows the grid marks, by key, and the keys in the order they were marked.
    std::set<std::string> selectedRows_;
    std::vector<std::string> selectionOrder_;
    /// Where the mouse last was over the grid (for a double click).
    platform::TPoint gridMouse_{};
};

}  // namespace framework
