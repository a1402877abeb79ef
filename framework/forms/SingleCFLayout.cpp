// The single-table window's design: commands, menus, pages, the browse grid, the user-defined field
// editors and the binding of their handlers.
#include "framework/controls/FDBGrid.h"
#include "framework/controls/QvrEdit.h"
#include "framework/display/QvColorQBE.h"
#include "framework/display/libColormanage.h"
#include "framework/display/libUDF.h"
#include "framework/forms/SingleCF.h"
#include "framework/forms/SingleCFImages.h"
#include "framework/forms/ToolImages.h"
#include "framework/kernel/LibStrs.h"
#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/ToolBar.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::TMenuItem;
using platform::TObject;
using platform::TShortCut;

// The constructor indexes this array by panel, so the status bar must have no more than five
// panels.
constexpr int32_t kStatusWidths[] = {45, 280, 65, 50, 50};
constexpr int32_t kGridColor = 15532027;
// The tool images of saving and cancelling.
constexpr int32_t kImageOK = 10;
// Indexes into the tool image list, shared by the menu items and the toolbar buttons for saving
// and cancelling.
constexpr int32_t kImageCancel = 11;

// The user-defined field editors: three columns at 24-pixel steps.
constexpr int32_t kUdfTop = 8;
// Row i of the user-defined editors sits at kUdfTop + i * kUdfStep, so row 11 is at 8 + 264 = 272.
constexpr int32_t kUdfStep = 24;
constexpr int32_t kUdfEditWidth = 100;
constexpr int32_t kUdfComboWidth = 113;
constexpr int32_t kUdfLeftColumn = 80;
constexpr int32_t kUdfMiddleColumn = 270;
// The left and middle columns hold edits; the right column holds the choice lists.
constexpr int32_t kUdfRightColumn = 460;

void UseChineseFont(platform::TFont& font) {
    font.SetName("宋体"_gb);
    // A negative height sets the character height in pixels rather than the cell height.
    font.SetHeight(-13);
}

// Captions pass through DesignText. The defaults mean no shortcut and image -1, which is no image.
TMenuItem* NewItem(platform::TComponent* owner, const char* name, const char* caption,
                   TShortCut shortCut = platform::scNone, int32_t image = -1) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(platform::DesignText(caption));
    item->SetShortCut(shortCut);
    item->SetImageIndex(image);
    return item;
}

TMenuItem* AddItem(TMenuItem* parent, TMenuItem* item) {
    parent->Add(item);
    // Returns the item so that a field can be assigned in the same statement that adds it.
    return item;
}

platform::TPopupMenu* NewPopup(platform::TComponent* owner, const char* name) {
    auto* menu = new platform::TPopupMenu(owner);
    menu->SetName(name);
    return menu;
}

}  // namespace

QVR_PUBLISHED(TfrmSingle, p) {}

// The build order matters. BuildCommands attaches the popups from BuildMenus, BuildGrid places the
// grid on BuildPages' tbsBrowse, and BindHandlers runs last because it reads every item and button
// made before it.
TfrmSingle::TfrmSingle(platform::TComponent* owner)
    : TfrmBase(owner),
      pageEndControls_(std::make_unique<platform::TStringList>()),
      attachmentKeys_(std::make_unique<platform::TStringList>()) {
    SetBounds(Left(), Top(), 733, 447);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    for (int i = 0; i < Status->Panels()->Count(); ++i)
        Status->Panels()->Items(i)->SetWidth(kStatusWidths[i]);

    BuildMenus();
    BuildCommands();
    BuildPages();
    BuildGrid();
    BuildUserFieldEditors();
    BindHandlers();
}

// The string lists held by unique_ptr are freed with the form.
TfrmSingle::~TfrmSingle() = default;

void TfrmSingle::BuildCommands() {
    ToolBar1->SetButtonWidth(32);
    ToolBar1->SetWrapable(false);
    // The query and print buttons drop down the popups created in BuildMenus.
    btnQuery->SetStyle(platform::tbsDropDown);
    btnQuery->SetDropdownMenu(mnCondition);
    btnPrint->SetStyle(platform::tbsDropDown);
    btnPrint->SetDropdownMenu(popPrint);
    btnReFresh->SetEnabled(false);

    const auto button = [this](const char* name, const char* hint, int32_t image) {
        auto* created = new platform::TToolButton(this);
        created->SetName(name);
        created->SetParent(ToolBar1);
        created->SetHint(platform::DesignText(hint));
        created->SetImageIndex(image);
        return created;
    };
    btnOK = button("btnOK", "保存", kImageOK);
    btnCancel = button("btnCancel", "取消", kImageCancel);

    // imgSingle keeps the calculator at 0 and the filter at 1 until CreateRunTimeButtons copies
    // them into ImageList1.
    imgSingle = new platform::TImageList(this);
    imgSingle->SetName("imgSingle");
    imgSingle->SetWidth(kToolImageSize);
    imgSingle->SetHeight(kToolImageSize);
    AddSingleToolImages(*imgSingle);
}

void TfrmSingle::BuildMenus() {
    using platform::ShortCut;
    using platform::ssCtrl;

    popOpenF2Window = NewPopup(this, "popOpenF2Window");
    AddItem(popOpenF2Window->Items(), NewItem(this, "F2Window", "F2 查询窗口"));
    AddItem(popOpenF2Window->Items(), NewItem(this, "F3Window", "F3 查询窗口"));
    AddItem(popOpenF2Window->Items(), NewItem(this, "F4Window", "F4 查询窗口"));
    mnCondition = NewPopup(this, "mnCondition");
    popPrint = NewPopup(this, "popPrint");
    miDirectPrint = AddItem(popPrint->Items(), NewItem(this, "miDirectPrint", "直接打印"));
    miPriewPrint = AddItem(popPrint->Items(), NewItem(this, "miPriewPrint", "打印预览"));
    AddItem(popPrint->Items(), NewItem(this, "miBreak", "-"));
    miVoucherFormatsPrint = AddItem(popPrint->Items(), NewItem(this, "miVoucherFormatsPrint", "凭证格式"));
    pmMultiSelect = NewPopup(this, "pmMultiSelect");
    AddItem(pmMultiSelect->Items(), NewItem(this, "miSelectAll", "全选"));
    AddItem(pmMultiSelect->Items(), NewItem(this, "miUnSelectAll", "全不选"));
    pmColorCondition = NewPopup(this, "pmColorCondition");
    // The colour-condition popup draws its own items.
    pmColorCondition->SetOwnerDraw(true);

    // Printing follows the print button (UpdateActions); its entries start disabled.
    int place = miViewItem->MenuIndex() + 1;
    miPreview = NewItem(this, "miPreview", "预览(&B)");
    miPrint = NewItem(this, "miPrint", "打印(&T)", platform::scNone, 4);
    miVoucherFormats = NewItem(this, "miVoucherFormats", "凭证格式");
    for (TMenuItem* item : {miPreview, miPrint, miVoucherFormats}) {
        item->SetEnabled(false);
        MenuItem1->Insert(place++, item);
    }
    // History starts hidden and disabled. miHistoryClick checks Enabled, so F9 does nothing until
    // history is enabled.
    miHistory = NewItem(this, "miHistory", "记录历史(&R)", ShortCut(platform::VK_F9, {}));
    miHistory->SetEnabled(false);
    miHistory->SetVisible(false);
    MenuItem1->Insert(place, miHistory);
    miPrior->SetShortCut(ShortCut('P', {ssCtrl}));
    miNext->SetShortCut(ShortCut('N', {ssCtrl}));

    AddItem(MenuItem11, NewItem(this, "N4", "-"));
    // F12 saves through the same handler as the OK button.
    miOK = AddItem(MenuItem11, NewItem(this, "miOK", "确定", ShortCut(platform::VK_F12, {}), kImageOK));
    miCancel = AddItem(MenuItem11, NewItem(this, "miCancel", "取消", platform::scNone, kImageCancel));

    // Each top-level item takes group index 100 and goes in just before MenuItem16, so Export,
    // batch and Tools end up in that order to its left.
    const auto topLevel = [this](const char* name, const char* caption) {
        TMenuItem* item = NewItem(this, name, caption);
        item->SetGroupIndex(100);
        MainMenu->Items()->Insert(MenuItem16->MenuIndex(), item);
        return item;
    };
    miExport = topLevel("miExport", "汇出(&E)");
    miTable2Excel = AddItem(
        miExport, NewItem(this, "miTable2Excel", "资料转Excel(含格式)", ShortCut(platform::VK_F1, {ssCtrl})));
    miTable2Excel2 = AddItem(miExport, NewItem(this, "miTable2Excel2", "资料转Excel(不含格式)",
                                               ShortCut(platform::VK_F2, {ssCtrl})));
    P1 = topLevel("P1", "整批处理(&P)");
    miBBPrint = AddItem(P1, NewItem(this, "miBBPrint", "整批打印"));
    AddItem(P1, NewItem(this, "mmm", "-"));
    miBBSelectAll = AddItem(P1, NewItem(this, "miBBSelectAll", "全选"));
    miBBUnSelectAll = AddItem(P1, NewItem(this, "miBBUnSelectAll", "全不选"));
    miTools = topLevel("miTools", "工具(&T)");
    miCacl = AddItem(miTools, NewItem(this, "miCacl", "计算器"));
    miOptions = AddItem(miTools, NewItem(this, "miOptions", "选项(&O)"));
    miImport = AddItem(miTools, NewItem(this, "miImport", "导入 Excel(&I)..."));
    miImport->SetVisible(false);
    // The export and batch commands start disabled.
    for (TMenuItem* item : {miTable2Excel, miTable2Excel2, miBBPrint, miBBSelectAll, miBBUnSelectAll})
        item->SetEnabled(false);
}

void TfrmSingle::BuildPages() {
    pnlHead = new platform::TPanel(this);
    pnlHead->SetName("pnlHead");
    pnlHead->SetParent(this);
    pnlHead->SetAlign(platform::alTop);
    pnlHead->SetBounds(0, 0, Width(), 16);
    pnlHead->SetCaption("");
    UseChineseFont(*pnlHead->Font());
    // Both side panels start hidden.
    pnlHead->SetVisible(false);

    pnlFoot = new platform::TPanel(this);
    pnlFoot->SetName("pnlFoot");
    pnlFoot->SetParent(this);
    pnlFoot->SetAlign(platform::alBottom);
    pnlFoot->SetBounds(0, Height() - 16, Width(), 0);
    pnlFoot->SetCaption("");
    UseChineseFont(*pnlFoot->Font());
    pnlFoot->SetVisible(false);

    pgHead = new platform::TPageControl(this);
    pgHead->SetName("pgHead");
    pgHead->SetParent(this);
    pgHead->SetAlign(platform::alClient);
    UseChineseFont(*pgHead->Font());
    pgHead->SetTabHeight(20);
    pgHead->SetTabWidth(80);
    pgHead->SetTabStop(false);

    const auto page = [this](const char* name, const char* caption) {
        auto* sheet = new platform::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(pgHead);
        sheet->SetCaption(platform::DesignText(caption));
        return sheet;
    };
    tbsHead1 = page("tbsHead1", "详细字段");
    tbsUDF = page("tbsUDF", "自定义信息");
    tbsBrowse = page("tbsBrowse", "信息浏览");
    // tbsHead1 was created first, so it is the Pages(0) that gdHeadDblClick opens.
    pgHead->SetActivePage(tbsHead1);
}

void TfrmSingle::BuildGrid() {
    SortMapList = new platform::TImageList(this);
    SortMapList->SetName("SortMapList");
    SortMapList->SetWidth(kSortImageSize);
    SortMapList->SetHeight(kSortImageSize);
    // The list is sized kSortImageSize to match the arrows; index 0 is ascending and 1 is
    // descending.
    AddSortArrows(*SortMapList);

    gdHead = new TFDBGrid(this);
    gdHead->SetName("gdHead");
    gdHead->SetParent(tbsBrowse);
    gdHead->SetAlign(platform::alClient);
    // The grid starts read-only; gdHeadColEnter lifts this only on the selection column.
    gdHead->SetReadOnly(true);
    gdHead->SetColor(kGridColor);
    gdHead->SetTitleButtons(true);
    gdHead->SetTitleAlignment(platform::taCenter);
    UseChineseFont(*gdHead->TitleFont());
    gdHead->SetTitleLines(1);
    gdHead->SetFixedDataCols(0);
    gdHead->SetScrollBars(platform::ssHorizontal);
    gdHead->SetOptions({platform::dgEditing, platform::dgTitles, platform::dgIndicator,
                        platform::dgColumnResize, platform::dgColLines, platform::dgRowLines,
                        platform::dgTabs, platform::dgAlwaysShowSelection, platform::dgConfirmDelete,
                        platform::dgCancelOnExit, platform::dgMultiSelect});
    gdHead->SetTitleImageList(SortMapList);
}

// Left edits are numbered 1..12 and middle ones 51..62. The first six rows are labelled 1–6 and
// 7–12; lower rows are labelled 7+i and 13+i. For example, i=6 gives edUDF07 labelled 13 and
// edUDF57 labelled 19.
void TfrmSingle::BuildUserFieldEditors() {
    const auto edit = [this](int number, int label, int32_t left, int row) {
        auto* created = new TQvBtnDBEdit(this);
        created->SetName("edUDF" + ZeroPadInt(2, number));
        created->SetParent(tbsUDF);
        created->SetBounds(left, kUdfTop + row * kUdfStep, kUdfEditWidth, 21);
        created->SetCaption(platform::DesignText("自定义项") + std::to_string(label));
        created->SetVisible(false);
    };
    // The earlier revision's tables carry six of each kind and no choice lists.
    const int perGroup = kCurrentRevision ? 12 : 6;
    for (int i = 0; i < perGroup; ++i) {
        const bool lower = i >= 6;  // UDF07..12 and UDF57..62 stand below the first six
        edit(1 + i, lower ? 7 + i : 1 + i, kUdfLeftColumn, i);
        edit(51 + i, lower ? 13 + i : 7 + i, kUdfMiddleColumn, i);
    }
    if (!kCurrentRevision) return;
    // Twelve drop-down lists, cboUDF01..12, fill the right column, one per row.
    for (int i = 0; i < 12; ++i) {
        auto* combo = new TQvDBComboBox(this);
        combo->SetName("cboUDF" + ZeroPadInt(2, 1 + i));
        combo->SetParent(tbsUDF);
        combo->SetBounds(kUdfRightColumn, kUdfTop + i * kUdfStep, kUdfComboWidth, 21);
        combo->SetStyle(platform::csDropDownList);
        combo->SetCaption(platform::DesignText("自定义项") + std::to_string(1 + i));
        combo->SetVisible(false);
    }
}

void TfrmSingle::BindHandlers() {
    using platform::MakeMethod;
    using Handler = void (TfrmSingle::*)(TObject*);
    // Wraps a plain notify handler with its published name. Handlers with other signatures go
    // straight through MakeMethod below.
    const auto bind = [this](platform::TNotifyEvent& event, const char* name, Handler handler) {
        event = MakeMethod(this, name, [this, handler](TObject* sender) { (this->*handler)(sender); });
    };
    bind(miOK->OnClick, "miOKClick", &TfrmSingle::miOKClick);
    // Menu items and toolbar buttons that share a name share one handler, so a click on either
    // behaves the same.
    bind(btnOK->OnClick, "miOKClick", &TfrmSingle::miOKClick);
    bind(miCancel->OnClick, "miCancelClick", &TfrmSingle::miCancelClick);
    bind(btnCancel->OnClick, "miCancelClick", &TfrmSingle::miCancelClick);
    bind(pgHead->OnChange, "pgHeadChange", &TfrmSingle::pgHeadChange);
    pgHead->OnChanging = MakeMethod(this, "pgHeadChanging", &TfrmSingle::pgHeadChanging);

    bind(btnPrint->OnClick, "miPrintClick", &TfrmSingle::miPrintClick);
    bind(miPrint->OnClick, "miPrintClick", &TfrmSingle::miPrintClick);
    bind(miDirectPrint->OnClick, "miPrintClick", &TfrmSingle::miPrintClick);
    bind(miPreview->OnClick, "miPreviewClick", &TfrmSingle::miPreviewClick);
    bind(miPriewPrint->OnClick, "miPreviewClick", &TfrmSingle::miPreviewClick);
    bind(MenuItem1->OnClick, "MenuItem1Click", &TfrmSingle::MenuItem1Click);
    bind(popPrint->OnPopup, "popPrintPopup", &TfrmSingle::popPrintPopup);
    bind(P1->OnClick, "P1Click", &TfrmSingle::P1Click);
    bind(miBBPrint->OnClick, "miBBPrintClick", &TfrmSingle::miBBPrintClick);
    bind(miBBSelectAll->OnClick, "miBBSelectAllClick", &TfrmSingle::miBBSelectAllClick);
    bind(miBBUnSelectAll->OnClick, "miBBUnSelectAllClick", &TfrmSingle::miBBUnSelectAllClick);
    bind(miTable2Excel->OnClick, "miTable2ExcelClick", &TfrmSingle::miTable2ExcelClick);
    bind(miTable2Excel2->OnClick, "miTable2Excel2Click", &TfrmSingle::miTable2Excel2Click);
    bind(miCacl->OnClick, "miCaclClick", &TfrmSingle::miCaclClick);
    bind(miOptions->OnClick, "miOptionsClick", &TfrmSingle::miOptionsClick);
    bind(miImport->OnClick, "miImportClick", &TfrmSingle::miImportClick);
    bind(miHistory->OnClick, "miHistoryClick", &TfrmSingle::miHistoryClick);

    bind(gdHead->OnDblClick, "gdHeadDblClick", &TfrmSingle::gdHeadDblClick);
    bind(gdHead->OnColEnter, "gdHeadColEnter", &TfrmSingle::gdHeadColEnter);
    gdHead->OnKeyDown = MakeMethod(this, "gdHeadKeyDown", &TfrmSingle::gdHeadKeyDown);
    gdHead->OnTitleButtonClick =
        MakeMethod(this, "gdHeadTitleButtonClick", &TfrmSingle::gdHeadTitleButtonClick);
    gdHead->OnCalcTitleImage = MakeMethod(this, "gdHeadCalcTitleImage", &TfrmSingle::gdHeadCalcTitleImage);
    gdHead->OnCalcTitleAttributes =
        MakeMethod(this, "gdHeadCalcTitleAttributes", &TfrmSingle::gdHeadCalcTitleAttributes);
    gdHead->OnMouseDown = MakeMethod(this, "gdHeadMouseDown", &TfrmSingle::gdHeadMouseDown);
    gdHead->OnMouseMove = MakeMethod(this, "gdHeadMouseMove", &TfrmSingle::gdHeadMouseMove);
    gdHead->OnKeyUp = MakeMethod(this, "gdHeadKeyUp", &TfrmSingle::gdHeadKeyUp);
    gdHead->OnCalcCellColors = MakeMethod(this, "gdHeadCalcCellColors", &TfrmSingle::gdHeadCalcCellColors);
}

void TfrmSingle::CreateRunTimeButtons() {
    // first is the count before appending, so the calculator lands at first and the filter at
    // first+1. With 20 images already in the list, they become 20 and 21.
    const int first = ImageList1->Count();
    ImageList1->AddImages(*imgSingle);
    const auto button = [this](const char* name, int32_t image) {
        auto* created = new platform::TToolButton(this);
        created->SetName(name);
        created->SetParent(ToolBar1);
        created->SetImageIndex(image);
        return created;
    };
    // The colour button joins the bar before the calculator button, so it stands to its left.
    ColorButton = button("ColorButton", first + 1);
    ColorButton->SetStyle(platform::tbsDropDown);
    ColorButton->SetDropdownMenu(pmColorCondition);
    ColorButton->OnClick = platform::MakeMethod(this, "btnColorQueryClick", &TfrmSingle::btnColorQueryClick);
    CalcButton = button("CalcButton", first);
    CalcButton->OnClick =
        platform::MakeMethod(this, "btnCalcClick", [this](TObject* sender) { btnCalcClick(sender); });
    // Buttons line up in the order they joined the bar: OK and Cancel join again to stand right of
    // the two new ones.
    for (platform::TToolButton* moved : {btnOK, btnCancel}) {
        // Leaving the bar and joining it again moves OK and Cancel after the two new buttons.
        moved->SetParent(nullptr);
        moved->SetParent(ToolBar1);
    }
}

}  // namespace framework
