// The query dialog's life: creation, showing and activation, the preparation for a form's dataset,
// running it, the clauses it hands back, and its message lines.
#include "framework/query/QvQBE.h"

#include "framework/data/Brokers.h"
#include "framework/data/ControlHelpers.h"
#include "framework/data/RadicalCD.h"
#include "framework/language/CodeConverter.h"
#include "framework/query/QueryHost.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>

namespace framework {
namespace {

using namespace platform::literals;
using platform::Variant;

// CbOperator and CbOperator2 offer at most this many operators: the first ones in the operator
// table.
constexpr int kAdvancedOperators = 9;
// The height Panel2 occupies; Prepare removes it from the client height or adds it back when the
// row limit is hidden or shown.
constexpr int32_t kTopPanelHeight = 33;

// The attachment list's columns stand for these expressions of its select.
constexpr const char* kAttachmentSelect =
    "QVRMA.MA002 UserName, ADM.MB002 ProgName, QVR.MB002 CompanyName, DMS.Status, DMS.DocName, DMS.DocType, "
    "DMS.Description";

}  // namespace

// Lines are in the order of TQbeMessage, because Message reads line N for the value N; inserting a
// line here shifts every later role.
std::string DefaultQbeMessages() {
    return "请输入条件值!\r\n"
           "保存查询方案失败!\r\n"
           "方案名称\r\n"
           "保存日期\r\n"
           "开启查询方案失败!\r\n"
           "是否删除查询方案: \r\n"
           "日期格式不正确!\r\n"
           "年月格式不正确!\r\n"
           "方案名称不可空白!\r\n"
           "方案名称不可超过20个字节!\r\n"
           "已有同名的查询方案!\r\n"
           "查询方案更名失败!"_gb;
}

QVR_PUBLISHED(TQBEForm, p) {}

// BindHandlers comes last because it attaches events to components that the Build steps must
// already have made.
TQBEForm::TQBEForm(platform::TComponent* owner) : TQVForm(owner) {
    SetName("QBEForm");
    SetCaption("设置查询条件"_gb);
    SetBorderStyle(platform::bsDialog);
    SetClientWidth(618);
    SetClientHeight(443);
    SetPosition(platform::poScreenCenter);
    BuildTop();
    BuildButtons();
    BuildSchemePanel();
    BuildPages();
    BuildTempDataSets();
    BindHandlers();
}

TQBEForm::~TQBEForm() = default;

// nullptr when the owner is not a TQueryHost; each caller below checks for that before using it.
TQueryHost* TQBEForm::Host() const {
    return dynamic_cast<TQueryHost*>(Owner());
}

TBrokers* TQBEForm::HostBroker() const {
    return Host() ? Host()->QueryBroker() : nullptr;
}

TdmRadical* TQBEForm::HostModule() const {
    return Host() ? Host()->QueryDataModule() : nullptr;
}

void TQBEForm::FormCreate(platform::TObject* sender) {
    TQVForm::FormCreate(sender);
    fieldNames_.clear();
    fieldNames2_.clear();
    // Each temp dataset is created and given one appended record, so it has a current record from
    // the start.
    for (platform::TClientDataSet* temp : {cdsTemp, cdsTemp2}) {
        temp->CreateDataSet();
        temp->Append();
    }
    Memo1->Lines()->Clear();
    ListBox2->Clear();
    ExtPageControl1->SetActivePage(TabSheet1);
    TabSheet3->SetTabVisible(false);

    std::string text;
    // The operator table comes from the language file, falling back to the built-in table.
    GetLangText("TQBEForm", "C_Operators", text, false, DefaultOperatorTable());
    operators_ = ParseOperatorTable(text);
    platform::TStrings& operatorPicks = sg1->ColSettings(1).PickList();
    operatorPicks.Clear();
    // Each pick-list line is the display text, a tab and the token; Prepare later parses these
    // lines again after conversion.
    for (const QbeOperator& op : operators_) operatorPicks.Add(op.display + "\t" + op.token);
    for (platform::TComboBox* box : {CbOperator, CbOperator2}) {
        box->Items()->Clear();
        // Bounded by both the limit and the table's size, so a short table yields fewer entries.
        for (int i = 0; i < kAdvancedOperators && i < static_cast<int>(operators_.size()); ++i)
            box->Items()->Add(operators_[i].display);
        box->SetItemIndex(0);
    }
    sg1->ColSettings(3).PickList().SetText("AND\r\nOR");
    rgLogic->SetItemIndex(0);
    rgLogic2->SetItemIndex(0);

    GetLangText("TQBEForm", "Cells00", text, false, "查询字段"_gb);
    sg1->SetCells(0, 0, text);
    GetLangText("TQBEForm", "Cells10", text, false, "操作符"_gb);
    sg1->SetCells(1, 0, text);
    GetLangText("TQBEForm", "Cells20", text, false, "条件"_gb);
    sg1->SetCells(2, 0, text);
    // The message lines come from the language file, or the built-in lines when it gives none.
    GetLangText("TQBEForm", "moMsgLngLines", text, false, DefaultQbeMessages());
    moMsgLNG->Lines()->SetText(text);
    // The report view's columns: the name right-aligned, the date left-aligned, each as wide as its title.
    const TQbeMessage titles[] = {TQbeMessage::NameColumn, TQbeMessage::DateColumn};
    for (int i = 0; i < 2; ++i) {
        platform::TListColumn* column = lstCondition->Column(i);
        column->SetCaption(Message(titles[i]));
        // Caption width plus 16 pixels; e.g. a caption 48 pixels wide gives a column 64 pixels
        // wide.
        column->SetWidth(Canvas()->TextWidth(column->Caption()) + 16);
        column->SetAlignment(i == 0 ? platform::taRightJustify : platform::taLeftJustify);
    }
    ResetGrid();
    sg1->SetCells(3, 1, kConnectors[0]);

    // The field lists line their labels up at tab stops; English labels are longer.
    const bool chinese = UICodePage() == "936" || UICodePage() == "950";
    padWidth_ = chinese ? 14 : 22;
    tabStop_ = chinese ? 6 : 10;
    // The height of a sample text plus 2 pixels for Chinese or 5 otherwise; cboField2 then copies
    // it.
    cboField->SetItemHeight(Canvas()->TextHeight(chinese ? "测试"_gb : "Test") + (chinese ? 2 : 5));
    cboField2->SetItemHeight(cboField->ItemHeight());
    for (platform::TComboBox* box : {cboField, cboField2}) box->SetTabWidth(tabStop_);
    for (platform::TCheckListBox* list : {ListBox1, ListBox2}) list->SetTabWidth(tabStop_);
    UpdateDefaultButton();
}

void TQBEForm::FormShow(platform::TObject* sender) {
    TQVForm::FormShow(sender);
    // The drop-down lists are wide enough for their entries, within the page.
    for (platform::TComboBox* box : {cboField, cboField2, CbOperator, CbOperator2}) {
        const bool fields = box == cboField || box == cboField2;
        int32_t widest = 0;
        for (int i = 0; i < box->Items()->Count(); ++i)
            widest = std::max(widest, Canvas()->TextWidth((*box->Items())[i]));
        // Field boxes get 60 spare pixels and operator boxes 5; e.g. a widest entry of 200 in a
        // 150-wide field box gives 260, which is then capped at the parent's client width minus
        // the box's left and 5.
        int32_t width = std::max(box->Width(), widest + (fields ? 60 : 5));
        if (box->Parent()) width = std::min(width, box->Parent()->ClientWidth() - box->Left() - 5);
        box->SetDropDownWidth(width);
    }
    // csDropDown makes the row limit editable under code page 950; cbTopRowKeyPress then filters
    // what is typed.
    if (UICodePage() == "950") cbTopRow->SetStyle(platform::csDropDown);
}

void TQBEForm::FormActivate(platform::TObject*) {
    // Only the first activation forces the grid page; later showings keep the page the user left.
    if (firstActivation_) {
        firstActivation_ = false;
        ExtPageControl1->SetActivePage(TabSheet1);
    }
    // While chkBody is visible, each activation moves off the detail page onto the advanced page,
    // hides the detail tab and unchecks chkBody.
    if (chkBody->Visible()) {
        if (ExtPageControl1->ActivePage() == TabSheet3) ExtPageControl1->SetActivePage(TabSheet2);
        TabSheet3->SetTabVisible(false);
        chkBody->SetChecked(false);
    }
    UpdateDefaultButton();
}

void TQBEForm::FormKeyDown(platform::TObject*, uint16_t& key, platform::TShiftState shift) {
    // Enter belongs to the grid on its page: the dialog sees it first and moves on through the cells.
    if (key == platform::VK_RETURN && shift.Empty() && ActiveControl() == sg1) {
        // Setting the key to 0 keeps the grid from handling the same Enter again.
        key = 0;
        GridEnter();
    }
}

void TQBEForm::FormClose(platform::TObject*, platform::TCloseAction&) {
    // hintIndex_ returns to -1 together with the release of the hint window's handle.
    FieldHint->ReleaseHandle();
    hintIndex_ = -1;
}

void TQBEForm::UpdateDefaultButton() {
    // On the grid page Enter moves through the cells; elsewhere it confirms the dialog.
    BBOK->SetDefault(ExtPageControl1->ActivePage() != TabSheet1);
}

void TQBEForm::ExtPageControl1Change(platform::TObject*) {
    UpdateDefaultButton();
}

int TQBEForm::ActivePageIndex() const {
    const platform::TTabSheet* page = ExtPageControl1->ActivePage();
    if (page == TabSheet1) return 0;
    if (page == TabSheet2) return 1;
    if (page == TabSheet3) return 2;
    // TabSheet4, or no page, gives 3, which DoCondition handles in its default branch.
    return 3;
}

void TQBEForm::cbTopRowKeyPress(platform::TObject*, char& key) {
    // Only digits and backspace reach the row-limit box; any other key is swallowed by setting it
    // to 0.
    if (key != '\b' && (key < '0' || key > '9')) key = 0;
}

// ---- texts and messages

std::string TQBEForm::Message(TQbeMessage line) const {
    const int index = static_cast<int>(line);
    // A role past the lines the language file supplied yields an empty string, for which ShowError
    // shows nothing.
    return index < moMsgLNG->Lines()->Count() ? (*moMsgLNG->Lines())[index] : std::string();
}

void TQBEForm::ShowError(TQbeMessage line) {
    const std::string text = Message(line);
    if (!text.empty()) ShowMessageDialog(text, platform::mtError, {platform::mbOK});
}

bool TQBEForm::LeaveActiveControl() {
    try {
        // Clearing the active control makes it validate its pending value; a refusal arrives as
        // EAbort.
        SetActiveControl(nullptr);
        return true;
    } catch (const platform::EAbort&) {
        // The control kept the focus: it has told the user what to correct.
        return false;
    }
}

// ---- the query context

QbeFieldSource TQBEForm::FieldSource() const {
    QbeFieldSource source;
    source.dataSet = mainDataSet_;
    source.tableName = tableName_;
    source.extraSelect = extraSelect_;
    // Without a data module the date and year handlers and masks are left as QbeFieldSource's
    // defaults.
    if (TdmRadical* module = HostModule()) {
        source.handlers.dateGet = module->FieldHandler("DateFieldGetText");
        source.handlers.dateSet = module->FieldHandler("DateFieldSetText");
        source.handlers.yearMonthGet = module->FieldHandler("YMFieldGetText");
        source.handlers.yearMonthSet = module->FieldHandler("YMFieldSetText");
        source.handlers.yearGet = module->FieldHandler("YearFieldGetText");
        source.handlers.yearSet = module->FieldHandler("YearFieldSetText");
        source.handlers.dateMask = module->DateFieldEditMask();
        source.handlers.yearMonthMask = module->YMFieldEditMask();
    }
    if (Host() && mainDataSet_) {
        platform::TComponent* controls = Host()->QueryControls();
        const platform::TDataSet* dataSet = mainDataSet_;
        // The lookup captures the form and dataset pointers, so it is valid only while both exist;
        // without a host or a dataset it is not assigned.
        source.comboItems = [controls, dataSet](const platform::TField& field) -> const platform::TStrings* {
            // A field whose grid control on the form is a wwDBCustomComboBox offers that box's
            // items; any other field gets nullptr.
            auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(
                controls ? GridCustomControl(*dataSet, *controls, field.FieldName()) : nullptr);
            return combo ? combo->Items() : nullptr;
        };
    }
    return source;
}

QbeRowContext TQBEForm::RowContext() const {
    QbeRowContext context;
    // The context points at fields_ and operators_ instead of copying them, so it must not outlive
    // them or be used across a change to them.
    context.fields = &fields_;
    context.operators = &operators_;
    if (TdmRadical* module = HostModule()) {
        context.dateMask = module->DateFieldEditMask();
        context.yearMonthMask = module->YMFieldEditMask();
        context.dateStyle = module->DateStyle;
        context.dateSeparator = module->DateSeparator;
    }
    return context;
}

// ---- the maintenance form's services

void TQBEForm::Prepare(platform::TDataSet* mainDataSet, const std::string& tableName,
                       const std::string& keyFields, const std::string& extraSelect, bool hideTopRows) {
    mainDataSet_ = mainDataSet;
    tableName_ = tableName;
    keyFields_ = keyFields;
    // For ATTACH the fixed attachment select is used, whatever the caller passed.
    extraSelect_ = tableName == "ATTACH" ? kAttachmentSelect : platform::Trim(extraSelect);
    detail_.tableName = tableName_;
    detail_.keyFields = keyFields_;
    // Only a change of visibility resizes the form; e.g. hiding a visible Panel2 takes 33 pixels
    // off the client height, while hiding it again changes nothing.
    if (hideTopRows == Panel2->Visible()) {
        Panel2->SetVisible(!hideTopRows);
        SetClientHeight(ClientHeight() + (hideTopRows ? -kTopPanelHeight : kTopPanelHeight));
    }
    // The field lists and default rows need an open dataset; the record infos and the scheme list
    // are built either way.
    const bool open = mainDataSet && mainDataSet->Active();
    if (open) BuildFieldLists();

    // The first time the labels go into the lists as design texts: the conversion of the dialog's
    // texts that follows brings them to the screen with everything else.
    const bool first = !prepared_;
    std::vector<std::string> pickList;
    BuildRecordInfos(FieldSource(), fields_, pickList, [this, first](const std::string& label) {
        return first ? ScreenToDesignText(label) : label;
    });
    // The labels gathered in pickList become the grid's field-column picks, replacing any earlier
    // ones.
    platform::TStrings& fieldPicks = sg1->ColSettings(0).PickList();
    fieldPicks.Clear();
    for (const std::string& line : pickList) fieldPicks.Add(line);

    ListSchemes();
    if (open) {
        // The grid is cleared before the default rows go in, so rows from the previous dataset do
        // not remain.
        ResetGrid();
        FillDefaultRows();
    }
    if (first) {
        // The grid's headings and pick lists are the dialog's texts too.
        QvConverter->ConvertForm(this, false, true);
        ConvertedOnce = true;
        prepared_ = true;
        // The operators the rows are filled and read with are the ones the grid now shows.
        operators_ = ParseOperatorTable(sg1->ColSettings(1).PickList().Text());
    }
}

std::string TQBEForm::ScreenToDesignText(const std::string& text) const {
    return QvConverter->ScreenToDesign(Variant(text)).ToStr();
}

std::string TQBEForm::ScreenToDataText(const std::string& text) const {
    return QvConverter->ScreenToData(Variant(text)).ToStr();
}

std::string TQBEForm::DataToScreenText(const std::string& text) const {
    return QvConverter->DataToScreen(Variant(text)).ToStr();
}

void TQBEForm::SetTopRows(int32_t rows) {
    const std::string text = std::to_string(rows);
    // A value not among the items is inserted at the front; e.g. 750 with items 100, 500 and 1000
    // becomes item 0 and is selected.
    if (cbTopRow->Items()->IndexOf(text) < 0) cbTopRow->Items()->Insert(0, text);
    cbTopRow->SetItemIndex(cbTopRow->Items()->IndexOf(text));
    cbTopRow->SetComboText(text);
}

int32_t TQBEForm::TopRows() const {
    return TopRowsOf(cbTopRow->Text());
}

bool TQBEForm::Execute(std::string& where, std::string& order) {
    // Only OK produces clauses; cancelling leaves `where` and `order` untouched.
    if (ShowModal() != platform::mrOk) return false;
    // A blank order falls back to the key fields passed to Prepare.
    order = platform::TrimmedView(orderClause_).empty() ? keyFields_ : orderClause_;
    // The form converts the clause for the database (SetQuery): it stays screen text here, or it would
    // be converted twice.
    where = CurrentWhere();
    return true;
}

std::string TQBEForm::CurrentWhere() const {
    // The combined clause counts only while chkBody is checked; otherwise the head clause is
    // returned.
    return chkBody->Checked() ? combinedWhere_ : headWhere_;
}

void TQBEForm::BBOKClick(platform::TObject*) {
    // The button set the dialog's result already: a condition the grid refuses keeps it open.
    if (!DoCondition()) SetModalResult(platform::mrNone);
}

bool TQBEForm::DoCondition() {
    switch (ActivePageIndex()) {
        case 0:
            // On the grid page, a cell that refuses its value stops here with the clauses
            // unchanged; the grid has no sort list, so a successful pass clears the order.
            if (!LeaveActiveControl()) return false;
            headWhere_ = GridWhere(GridRows(), RowContext());
            orderClause_.clear();
            return true;
        case 1:
        case 2: {
            // With chkBody checked, both memos are trimmed and, when the detail memo is not blank,
            // joined by CombineDetailWhere against the broker's company database; without a broker
            // that database is empty.
            if (chkBody->Checked()) {
                headWhere_ = platform::Trim(Memo1->Text());
                const std::string detailWhere = platform::Trim(Memo2->Text());
                detail_.companyDb = HostBroker() ? HostBroker()->CompanyDB : "";
                combinedWhere_ = platform::TrimmedView(detailWhere).empty()
                                     ? headWhere_
                                     : CombineDetailWhere(headWhere_, detailWhere, detail_);
            } else {
                // Unchecked, the head memo is taken untrimmed and combinedWhere_ keeps its
                // previous value, which CurrentWhere then ignores.
                headWhere_ = Memo1->Text();
            }
            // Both pages share one sort list, read from ListBox2's entries.
            orderClause_ = SortOrderClause(SortEntries(), tableName_, extraSelect_);
            return true;
        }
        default:
            // Any other page changes nothing and still reports success.
            return true;
    }
}

void TQBEForm::BuildClauses(std::string& where, std::string& order) {
    // The result is ignored: if the focused control refuses, the previous clauses are returned
    // unchanged.
    DoCondition();
    where = ActivePageIndex() == 0 ? headWhere_ : CurrentWhere();
    order = orderClause_;
}

// ---- handlers

void TQBEForm::BindHandlers() {
    using platform::MakeMethod;
    OnActivate = MakeMethod(this, "FormActivate", &TQBEForm::FormActivate);
    OnKeyDown = MakeMethod(this, "FormKeyDown", &TQBEForm::FormKeyDown);
    OnClose = MakeMethod(this, "FormClose", &TQBEForm::FormClose);
    ExtPageControl1->OnChange = MakeMethod(this, "ExtPageControl1Change", &TQBEForm::ExtPageControl1Change);
    BBOK->OnClick = MakeMethod(this, "BBOKClick", &TQBEForm::BBOKClick);
    cbTopRow->OnKeyPress = MakeMethod(this, "cbTopRowKeyPress", &TQBEForm::cbTopRowKeyPress);

    sg1->OnSelectCell = MakeMethod(this, "sg1SelectCell", &TQBEForm::sg1SelectCell);
    // The registered names are the published handler names, which here and for the shared list
    // handlers differ from the method names.
    sg1->OnPickListSelect = MakeMethod(this, "sg1PickListClick", &TQBEForm::sg1PickListSelect);
    sg1->OnKeyDown = MakeMethod(this, "sg1KeyDown", &TQBEForm::sg1KeyDown);
    sg1->OnKeyPress = MakeMethod(this, "sg1KeyPress", &TQBEForm::sg1KeyPress);
    sg1->OnMouseDown = MakeMethod(this, "sg1MouseDown", &TQBEForm::sg1MouseDown);
    sg1->OnValidateEdit = MakeMethod(this, "sg1ValidateEdit", &TQBEForm::sg1ValidateEdit);

    cboField->OnChange = MakeMethod(this, "cboFieldChange", &TQBEForm::cboFieldChange);
    cboField2->OnChange = MakeMethod(this, "cboField2Change", &TQBEForm::cboField2Change);
    BbAssign->OnClick = MakeMethod(this, "BbAssignClick", &TQBEForm::BbAssignClick);
    BbAssign2->OnClick = MakeMethod(this, "BbAssign2Click", &TQBEForm::BbAssign2Click);
    BBClear->OnClick = MakeMethod(this, "BBClearClick", &TQBEForm::BBClearClick);
    BBClear2->OnClick = MakeMethod(this, "BBClear2Click", &TQBEForm::BBClear2Click);
    Memo1->OnChange = MakeMethod(this, "Memo1Change", &TQBEForm::Memo1Change);
    Memo2->OnChange = MakeMethod(this, "Memo2Change", &TQBEForm::Memo2Change);
    // Both value boxes share the same key and exit handlers.
    for (platform::TwwDBComboBox* value : {cboValue, cboValue2}) {
        value->OnKeyPress = MakeMethod(this, "cboValueKeyPress", &TQBEForm::cboValueKeyPress);
        value->OnExit = MakeMethod(this, "cboValueExit", &TQBEForm::cboValueExit);
    }
    // The double-click and the speed button share one handler, as the removal pair below does.
    ListBox1->OnDblClick = MakeMethod(this, "ListBox1DblClick", &TQBEForm::AddSortEntries);
    SpeedButton1->OnClick = MakeMethod(this, "SpeedButton1Click", &TQBEForm::AddSortEntries);
    ListBox2->OnDblClick = MakeMethod(this, "ListBox2DblClick", &TQBEForm::RemoveSortEntry);
    SpeedButton2->OnClick = MakeMethod(this, "SpeedButton2Click", &TQBEForm::RemoveSortEntry);
    ListBox2->OnDragOver = MakeMethod(this, "ListBox2DragOver", &TQBEForm::ListBox2DragOver);
    ListBox2->OnDragDrop = MakeMethod(this, "ListBox2DragDrop", &TQBEForm::ListBox2DragDrop);
    ListBox1->OnMouseMove = MakeMethod(this, "ListBox1MouseMove", &TQBEForm::FieldListMouseMove);
    ListBox2->OnMouseMove = MakeMethod(this, "ListBox2MouseMove", &TQBEForm::FieldListMouseMove);
    // Moving over the page outside the lists hides the field hint.
    TabSheet2->OnMouseMove = MakeMethod(this, "TabSheet2MouseMove", &TQBEForm::HideFieldHint);
    chkBody->OnClick = MakeMethod(this, "chkBodyClick", &TQBEForm::chkBodyClick);

    btnInsert->OnClick = MakeMethod(this, "btnInsertClick", &TQBEForm::btnInsertClick);
    btnOpen->OnClick = MakeMethod(this, "btnOpenClick", &TQBEForm::btnOpenClick);
    btnDelete->OnClick = MakeMethod(this, "btnDeleteClick", &TQBEForm::btnDeleteClick);
    // Double-clicking a scheme opens it, as btnOpen does.
    lstCondition->OnDblClick = MakeMethod(this, "lstConditionDblClick", &TQBEForm::btnOpenClick);
    lstCondition->OnEdited = MakeMethod(this, "lstConditionEdited", &TQBEForm::lstConditionEdited);
    ToolButton1->OnClick = MakeMethod(this, "ToolButton1Click", &TQBEForm::ToolButton1Click);
    miViewIcon->OnClick = MakeMethod(this, "ViewIconExecute", &TQBEForm::ViewIconExecute);
    miViewSmallIcon->OnClick = MakeMethod(this, "ViewSmallIconExecute", &TQBEForm::ViewSmallIconExecute);
    miViewList->OnClick = MakeMethod(this, "ViewListExecute", &TQBEForm::ViewListExecute);
    miViewReport->OnClick = MakeMethod(this, "ViewReportExecute", &TQBEForm::ViewReportExecute);
}

}  // namespace framework
