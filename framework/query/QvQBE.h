#pragma once
// The query-by-example dialog of a maintenance form: the user states the conditions and the order of
// the next query, either one condition per row of the grid sg1 or as condition lines and a sort list
// on the advanced page, limits the rows, and keeps, opens, renames and deletes named schemes of it in
// the panel on the left. The dialog only builds SQL fragments (QBEConditions.h); the form runs the
// query, and the server's rules decide what runs (a where clause only ever becomes the WHERE of the
// form's own select).
//
// The dialog is created once per form, owned by it, prepared whenever the form's data module is new
// and shown modally for each query; between queries it keeps what the user entered. Its owner must
// be a TQueryHost.

#include "framework/forms/QVForm.h"
#include "framework/query/QBEConditions.h"
#include "framework/query/QBEFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TBevel;
class TBitBtn;
class TCheckBox;
class TCheckListBox;
class TClientDataSet;
class TComboBox;
class TCustomListBox;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class THintWindow;
class TImageList;
class TLabel;
class TListItem;
class TListView;
class TMemo;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRadioGroup;
class TSpeedButton;
class TSplitter;
class TStringAlignGrid;
class TTabSheet;
class TToolBar;
class TToolButton;
class TwwDBComboBox;
}  // namespace platform

namespace framework {

class TBrokers;
class TQueryHost;
class TdmRadical;

/// The twelve lines of moMsgLNG, by role.
enum class TQbeMessage {
    EmptyValue = 0,
    SaveFailed = 1,
    NameColumn = 2,
    DateColumn = 3,
    OpenFailed = 4,
    DeletePrompt = 5,
    InvalidDate = 6,
    InvalidYearMonth = 7,
    EmptyName = 8,
    NameTooLong = 9,
    NameTaken = 10,
    RenameFailed = 11,
};

/// The dialog's built-in message lines, one per role (the language files give them in each language).
std::string DefaultQbeMessages();

class TQBEForm : public TQVForm {
    QVR_CLASS(TQBEForm, TQVForm)

  public:
    /// "设置查询条件", 618 by 443 client pixels, with every page, the scheme panel and the buttons.
    explicit TQBEForm(platform::TComponent* owner);
    ~TQBEForm() override;

    // ---- components
    platform::TPanel* Panel2;
    platform::TLabel* Label1;
    platform::TComboBox* cbTopRow;
    platform::TPanel* pnlCondition;
    platform::TPanel* pnlTitle;
    platform::TToolBar* tbCondition;
    platform::TToolButton* btnInsert;
    platform::TToolButton* btnOpen;
    platform::TToolButton* btnDelete;
    platform::TToolButton* ToolButton1;
    platform::TPopupMenu* mnList;
    platform::TMenuItem* miViewIcon;
    platform::TMenuItem* miViewSmallIcon;
    platform::TMenuItem* miViewList;
    platform::TMenuItem* miViewReport;
    platform::TListView* lstCondition;
    platform::TImageList* imgLarge;
    platform::TImageList* imgSmall;
    platform::TSplitter* Splitter1;
    platform::TPageControl* ExtPageControl1;
    platform::TTabSheet* TabSheet1;
    platform::TTabSheet* TabSheet2;
    platform::TTabSheet* TabSheet3;
    platform::TTabSheet* TabSheet4;
    platform::TStringAlignGrid* sg1;
    platform::TComboBox* cboField;
    platform::TComboBox* CbOperator;
    platform::TwwDBComboBox* cboValue;
    platform::TDBCheckBox* ckbValue;
    platform::TRadioGroup* rgLogic;
    platform::TBitBtn* BBClear;
    platform::TBitBtn* BbAssign;
    platform::TMemo* Memo1;
    platform::TCheckBox* chkBody;
    platform::TBevel* Bevel1;
    platform::TLabel* Label2;
    platform::TCheckListBox* ListBox1;
    platform::TSpeedButton* SpeedButton1;
    platform::TSpeedButton* SpeedButton2;
    platform::TCheckListBox* ListBox2;
    platform::TComboBox* cboField2;
    platform::TComboBox* CbOperator2;
    platform::TwwDBComboBox* cboValue2;
    platform::TDBCheckBox* ckbValue2;
    platform::TRadioGroup* rgLogic2;
    platform::TBitBtn* BBClear2;
    platform::TBitBtn* BbAssign2;
    platform::TMemo* Memo2;
    platform::TPanel* Panel1;
    platform::TBitBtn* BBOK;
    platform::TBitBtn* BBCancel;
    platform::TMemo* moMsgLNG;
    platform::TClientDataSet* cdsTemp;
    platform::TClientDataSet* cdsTemp2;
    platform::TDataSource* dsTemp;
    platform::TDataSource* dsTemp2;
    /// The hint over the field lists of the advanced page.
    platform::THintWindow* FieldHint;

    // ---- the maintenance form's services (QBEConditions.h and QBESchemeText.h for the texts)
    /// Takes the query context and builds the field lists and default rows (while the dataset is
    /// open), lists the saved schemes and, the first time, converts the dialog's texts for display.
    /// With `hideTopRows` the row limit is not offered.
    void Prepare(platform::TDataSet* mainDataSet, const std::string& tableName, const std::string& keyFields,
                 const std::string& extraSelect, bool hideTopRows);
    /// Shows `rows` in cbTopRow, as its first item when it is none of them.
    void SetTopRows(int32_t rows);
    /// Runs the dialog; true when the user confirmed, with the where clause (screen text, which the
    /// form converts for the database) and the order (the key fields when no sort order was chosen).
    bool Execute(std::string& where, std::string& order);
    /// The row limit cbTopRow shows: 500 when it shows no number.
    int32_t TopRows() const;
    /// The where clause of the last confirmed conditions, unconverted.
    std::string CurrentWhere() const;
    /// The order clause of the last confirmed conditions; empty after the grid page.
    const std::string& OrderClause() const { return orderClause_; }
    /// Restores a saved scheme into page `pageIndex`; false when its text cannot be restored, or names
    /// a grid field the dialog does not offer (the grid then stays as it was).
    bool ApplyScheme(int pageIndex, const std::string& text);
    /// The clauses of the active page as a query from the form's scheme menu runs them: no key fields
    /// in place of an empty order.
    void BuildClauses(std::string& where, std::string& order);
    /// The clauses of the active page (the OK button runs it); false, with nothing changed, when the
    /// control with the focus refuses to give it up (a value the grid does not take).
    bool DoCondition();
    /// The user's saved schemes anew, from the server.
    void ListSchemes();

  protected:
    void FormCreate(platform::TObject* sender) override;
    void FormShow(platform::TObject* sender) override;
    void FormActivate(platform::TObject* sender);
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormClose(platform::TObject* sender, platform::TCloseAction& action);

  private:
    // ---- design (QvQBELayout.cpp)
    /// The controls of a page that composes condition lines, to be made.
    struct ConditionLine {
        platform::TComboBox** fields;
        platform::TComboBox** operators;
        platform::TwwDBComboBox** value;
        platform::TDBCheckBox** check;
        platform::TRadioGroup** logic;
        platform::TBitBtn** clear;
        platform::TBitBtn** assign;
        platform::TMemo** memo;
    };
    /// The field, operator and value boxes, the connector, the two buttons and the memo of a page,
    /// named with `suffix` (the detail page's "2").
    void BuildConditionLine(ConditionLine line, platform::TTabSheet* page, const std::string& suffix,
                            const char* memoName);
    void BuildTop();
    void BuildSchemePanel();
    void BuildPages();
    void BuildGridPage();
    void BuildAdvancedPage();
    void BuildDetailPage();
    void BuildButtons();
    void BuildTempDataSets();
    void BindHandlers();

    // ---- texts and messages (QvQBE.cpp)
    std::string Message(TQbeMessage line) const;
    /// An error line, as an error with an OK button; an empty line shows nothing.
    void ShowError(TQbeMessage line);
    /// The main dataset's date rules, masks and handlers, through the form's data module.
    QbeFieldSource FieldSource() const;
    QbeRowContext RowContext() const;
    TQueryHost* Host() const;
    /// The form's broker and data module; nullptr without a form or one of them.
    TBrokers* HostBroker() const;
    TdmRadical* HostModule() const;
    /// The form's code conversions of a text.
    std::string ScreenToDesignText(const std::string& text) const;
    std::string ScreenToDataText(const std::string& text) const;
    std::string DataToScreenText(const std::string& text) const;
    /// Takes the focus off the active control; false when it refuses to give it up.
    bool LeaveActiveControl();
    /// The page that is showing: 0 grid, 1 advanced, 2 detail.
    int ActivePageIndex() const;
    void UpdateDefaultButton();
    void ExtPageControl1Change(platform::TObject* sender);
    void BBOKClick(platform::TObject* sender);
    void cbTopRowKeyPress(platform::TObject* sender, char& key);

    // ---- the condition grid (QvQBEGrid.cpp)
    void ResetGrid();
    void FillDefaultRows();
    std::vector<QbeGridRow> GridRows() const;
    /// Puts a field into a row's field cell and prepares its value cell, as choosing it does.
    void ChooseField(int32_t row, const std::string& label);
    void PrepareValueCell(int32_t row);
    bool MayAddRow() const;
    void AppendRow();
    int SweepEmptyRows();
    bool IsNumericRow(int32_t row) const;
    void sg1SelectCell(platform::TObject* sender, int32_t col, int32_t row, bool& canSelect);
    void sg1PickListSelect(platform::TObject* sender);
    void sg1KeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void sg1KeyPress(platform::TObject* sender, char& key);
    void sg1MouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                      int32_t x, int32_t y);
    void sg1ValidateEdit(platform::TObject* sender, int32_t col, int32_t row, std::string& value,
                         bool& accept);
    /// Enter in the grid (the dialog sees it first): on to the next cell, or a new row after the last.
    void GridEnter();

    // ---- the advanced and detail pages (QvQBEAdvanced.cpp)
    void BuildFieldLists();
    void PrepareValueBox(platform::TComboBox* fields, const std::vector<std::string>& names,
                         platform::TClientDataSet* temp, platform::TwwDBComboBox* value,
                         platform::TDBCheckBox* check);
    void AddConditionLine(platform::TComboBox* fields, const std::vector<std::string>& names,
                          platform::TComboBox* operators, platform::TRadioGroup* logic, platform::TMemo* memo,
                          platform::TClientDataSet* temp, platform::TwwDBComboBox* value);
    void cboFieldChange(platform::TObject* sender);
    void cboField2Change(platform::TObject* sender);
    void BbAssignClick(platform::TObject* sender);
    void BbAssign2Click(platform::TObject* sender);
    void BBClearClick(platform::TObject* sender);
    void BBClear2Click(platform::TObject* sender);
    void Memo1Change(platform::TObject* sender);
    void Memo2Change(platform::TObject* sender);
    void cboValueKeyPress(platform::TObject* sender, char& key);
    void cboValueExit(platform::TObject* sender);
    void AddSortEntries(platform::TObject* sender);
    void RemoveSortEntry(platform::TObject* sender);
    void ListBox2DragOver(platform::TObject* sender, platform::TObject* source, int32_t x, int32_t y,
                          platform::TDragState state, bool& accept);
    void ListBox2DragDrop(platform::TObject* sender, platform::TObject* source, int32_t x, int32_t y);
    void FieldListMouseMove(platform::TObject* sender, platform::TShiftState shift, int32_t x, int32_t y);
    void HideFieldHint(platform::TObject* sender, platform::TShiftState shift, int32_t x, int32_t y);
    void chkBodyClick(platform::TObject* sender);
    std::vector<QbeSortEntry> SortEntries() const;

    // ---- saved schemes (QvQBESchemes.cpp)
    std::string SchemeText() const;
    void btnInsertClick(platform::TObject* sender);
    void btnOpenClick(platform::TObject* sender);
    void btnDeleteClick(platform::TObject* sender);
    void lstConditionEdited(platform::TObject* sender, platform::TListItem* item, std::string& text);
    void ViewIconExecute(platform::TObject* sender);
    void ViewSmallIconExecute(platform::TObject* sender);
    void ViewListExecute(platform::TObject* sender);
    void ViewReportExecute(platform::TObject* sender);
    void ToolButton1Click(platform::TObject* sender);
    void SetViewStyle(int style);
    /// The scheme record of a caption in cdsSaveCondition; false when there is none.
    bool FindScheme(const std::string& caption);
    bool RestoreGridScheme(const std::string& text);
    bool RestoreAdvancedScheme(const std::string& text);

    // ---- the query context and the results of DoCondition
    platform::TDataSet* mainDataSet_ = nullptr;
    std::string tableName_;
    std::string keyFields_;
    std::string extraSelect_;
    std::string headWhere_;
    std::string orderClause_;
    std::string combinedWhere_;
    QbeDetailContext detail_;

    // ---- dialog state
    TRecordInfoList fields_;
    std::vector<QbeOperator> operators_;
    /// The field names of the entries of cboField (ListBox1 alike) and cboField2.
    std::vector<std::string> fieldNames_;
    std::vector<std::string> fieldNames2_;
    std::string lastLabel_;
    bool prepared_ = false;
    bool firstActivation_ = true;
    int padWidth_ = 14;
    int tabStop_ = 6;
    int hintIndex_ = -1;
    /// The view button's steps through the styles.
    int viewStep_ = 0;
};

}  // namespace framework
