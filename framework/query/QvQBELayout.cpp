// The query dialog's design: the row limit on top, the scheme panel on the left, the condition grid,
// the advanced and detail pages, the buttons, and the in-memory datasets behind the value boxes.
#include "framework/query/QvQBE.h"

#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBCheckBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/Splitter.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/wwDBComboBox.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::DesignText;
using platform::TComponent;
using platform::TWinControl;

// Widths of sg1's four columns, indexed by column number; BuildGridPage sets ColCount to 4 and
// reads exactly this many entries.
constexpr int32_t kGridColumnWidths[] = {131, 88, 187, 32};
// One toolbar button's size; the button height also places ToolButton1 on a second row, which is
// why tbCondition is 48 high (two 23-pixel rows plus 2).
constexpr int32_t kSchemeButtonWidth = 52;
constexpr int32_t kSchemeButtonHeight = 23;

// Creates a control owned by owner, so it is freed with the form, shows it inside parent and gives
// it absolute bounds in the parent's client area.
template <class C>
C* Place(TComponent* owner, TWinControl* parent, const char* name, int32_t left, int32_t top, int32_t width,
         int32_t height) {
    auto* control = new C(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// size is the height for top or bottom docking and the width otherwise; for alClient the alignment
// overrides it, so callers pass 0. The alignment is set last, after the size it keeps along the
// docking axis.
template <class C>
C* Docked(TComponent* owner, TWinControl* parent, const char* name, platform::TAlign align, int32_t size) {
    auto* control = new C(owner);
    control->SetName(name);
    control->SetParent(parent);
    if (align == platform::alTop || align == platform::alBottom)
        control->SetHeight(size);
    else
        control->SetWidth(size);
    control->SetAlign(align);
    return control;
}

// Every item is appended to the menu as a radio item; SetViewStyle still sets each item's check
// explicitly, so only one is ever checked.
platform::TMenuItem* MenuItem(TComponent* owner, platform::TPopupMenu* menu, const char* name,
                              const char* caption) {
    auto* item = new platform::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(DesignText(caption));
    item->SetRadioItem(true);
    menu->Items()->Add(item);
    return item;
}

// A saved scheme's picture: a sheet with a folded corner and lines of text.
void AddSchemeImage(platform::TImageList& images) {
    // The picture is square at the list's own width, so the list's size must be set before this
    // call, as BuildSchemePanel does for both lists.
    const int32_t size = images.Width();
    constexpr platform::TColor kBackground = 0xFF00FF;
    platform::TBitmap bitmap;
    bitmap.SetSize(size, size);
    bitmap.Fill(kBackground);
    // Pixels left in the background colour become the transparent ones, so only the drawn sheet
    // shows on the list.
    bitmap.SetTransparentColor(kBackground);
    // For size 24 this gives left 4, right 19, top 1, bottom 22, fold 6; for size 18, left 3,
    // right 14, bottom 16, fold 4.
    const int32_t left = size / 6, right = size - size / 6 - 1, top = 1, bottom = size - 2, fold = size / 4;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            // Skips the triangle above the fold's diagonal in the top-right corner: at size 24 the
            // first row drops x 14 to 19, and row 6 drops only x 19.
            if (x > right - fold + (y - top) && y < top + fold) continue;
            const bool edge =
                x == left || x == right || y == top || y == bottom || x == right - fold + (y - top);
            bitmap.SetPixel(x, y, edge ? 0x404040 : 0xFFFFFF);
        }
    // Text lines on every third row from just below the fold, inset 2 pixels from each side; at
    // size 24 they are rows 9, 12, 15 and 18, spanning x 6 to 17.
    for (int32_t y = top + fold + 2; y < bottom - 1; y += 3)
        for (int32_t x = left + 2; x < right - 1; ++x) bitmap.SetPixel(x, y, 0xC08040);
    images.Add(bitmap);
}

}  // namespace

// Builds the top strip: a 33-pixel borderless panel holding the row-limit label and combo box.
void TQBEForm::BuildTop() {
    Panel2 = Docked<platform::TPanel>(this, this, "Panel2", platform::alTop, 33);
    Panel2->SetBevelOuter(platform::bvNone);
    Label1 = Place<platform::TLabel>(this, Panel2, "Label1", 8, 10, 100, 13);
    Label1->SetCaption(DesignText("总信息笔数限制"));
    cbTopRow = Place<platform::TComboBox>(this, Panel2, "cbTopRow", 112, 6, 80, 21);
    // The choices are added in this order and are not sorted; the text then starts as 500.
    for (const char* rows : {"500", "0", "100", "200", "1000", "1500"}) cbTopRow->Items()->Add(rows);
    cbTopRow->SetComboText("500");
    // The label is linked to the combo box as its focus control.
    Label1->SetFocusControl(cbTopRow);
}

// Builds the left scheme panel: the title, the toolbar with its buttons and view menu, the image
// lists and the scheme list, then the splitter to the panel's right.
void TQBEForm::BuildSchemePanel() {
    pnlCondition = Docked<platform::TPanel>(this, this, "pnlCondition", platform::alLeft, 160);
    pnlCondition->SetBevelOuter(platform::bvNone);
    pnlTitle = Docked<platform::TPanel>(this, pnlCondition, "pnlTitle", platform::alTop, 20);
    pnlTitle->SetCaption(DesignText(" 查询方案"));
    pnlTitle->SetAlignment(platform::taLeftJustify);
    pnlTitle->SetBevelOuter(platform::bvLowered);

    tbCondition = Docked<platform::TToolBar>(this, pnlCondition, "tbCondition", platform::alTop, 48);
    tbCondition->SetButtonWidth(kSchemeButtonWidth);
    tbCondition->SetButtonHeight(kSchemeButtonHeight);
    // Each button is owned by the form and parented to the toolbar, so buttons line up in the
    // order they are created.
    const auto button = [this](const char* name, const char* caption) {
        auto* created = new platform::TToolButton(this);
        created->SetName(name);
        created->SetParent(tbCondition);
        created->SetCaption(DesignText(caption));
        return created;
    };
    btnInsert = button("btnInsert", "保存(&N)");
    btnOpen = button("btnOpen", "开启(&O)");
    btnDelete = button("btnDelete", "删除(&D)");
    // The fourth button has no caption; pressing it runs ToolButton1Click, and its arrow opens
    // mnList.
    ToolButton1 = button("ToolButton1", "");
    ToolButton1->SetStyle(platform::tbsDropDown);
    // Three buttons with their captions fill the panel's width; the view button goes below them.
    ToolButton1->SetBounds(0, kSchemeButtonHeight, kSchemeButtonWidth, kSchemeButtonHeight);

    mnList = new platform::TPopupMenu(this);
    mnList->SetName("mnList");
    miViewIcon = MenuItem(this, mnList, "miViewIcon", "大型图标(&G)");
    miViewSmallIcon = MenuItem(this, mnList, "miViewSmallIcon", "小型图标(&M)");
    miViewList = MenuItem(this, mnList, "miViewList", "清单(&L)");
    miViewReport = MenuItem(this, mnList, "miViewReport", "详细信息(&D)");
    // The large-icon item starts checked, in step with the list's initial style.
    miViewIcon->SetChecked(true);
    ToolButton1->SetDropdownMenu(mnList);
    ToolButton1->SetHint(DesignText("查看"));

    // Both lists hold a single picture at index 0, the index ListSchemes gives every scheme item.
    imgLarge = new platform::TImageList(this);
    imgLarge->SetName("imgLarge");
    imgLarge->SetWidth(24);
    imgLarge->SetHeight(24);
    AddSchemeImage(*imgLarge);
    imgSmall = new platform::TImageList(this);
    imgSmall->SetName("imgSmall");
    imgSmall->SetWidth(18);
    imgSmall->SetHeight(18);
    AddSchemeImage(*imgSmall);

    // Fills the panel below the title and toolbar and sorts its items by caption. The two columns
    // serve the report view, where ListSchemes puts each scheme's creation date in the sub-item.
    lstCondition = Docked<platform::TListView>(this, pnlCondition, "lstCondition", platform::alClient, 0);
    lstCondition->SetSortType(platform::stText);
    lstCondition->SetLargeImages(imgLarge);
    lstCondition->SetSmallImages(imgSmall);
    lstCondition->Columns()->Add();
    lstCondition->Columns()->Add();

    Splitter1 = new platform::TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    // A left-aligned control is placed by its Left, so starting the splitter at the panel's width
    // docks it just right of pnlCondition rather than before it.
    Splitter1->SetLeft(pnlCondition->Width());
    Splitter1->SetAlign(platform::alLeft);
}

// Sheet creation order fixes the page indices: 0 is the grid, 1 the advanced page, 2 the detail
// page, the indices SchemeText and ApplyScheme rely on.
void TQBEForm::BuildPages() {
    ExtPageControl1 = Docked<platform::TPageControl>(this, this, "ExtPageControl1", platform::alClient, 0);
    ExtPageControl1->SetTabHeight(24);
    const auto page = [this](const char* name, const char* caption) {
        auto* sheet = new platform::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(ExtPageControl1);
        sheet->SetCaption(DesignText(caption));
        return sheet;
    };
    TabSheet1 = page("TabSheet1", "一般选项");
    TabSheet2 = page("TabSheet2", "高级设置");
    TabSheet3 = page("TabSheet3", "单身设置");
    TabSheet4 = page("TabSheet4", "");
    // The detail tab stays hidden until ApplyScheme or RestoreAdvancedScheme shows it; TabSheet4
    // has no caption, and nothing is built on it here.
    TabSheet3->SetTabVisible(false);
    TabSheet4->SetTabVisible(false);
    // The pages are filled only after their sheets exist, since each control is parented to one.
    BuildGridPage();
    BuildAdvancedPage();
    BuildDetailPage();
    ExtPageControl1->SetActivePage(TabSheet1);
}

// One fixed header row and one data row to start; RestoreGridScheme writes its first condition
// into that row and appends one row for each further condition.
void TQBEForm::BuildGridPage() {
    sg1 = Docked<platform::TStringAlignGrid>(this, TabSheet1, "sg1", platform::alClient, 0);
    sg1->SetColCount(4);
    sg1->SetRowCount(2);
    sg1->SetFixedCols(0);
    sg1->SetFixedRows(1);
    sg1->SetDefaultRowHeight(20);
    for (int32_t col = 0; col < 4; ++col) sg1->SetColWidths(col, kGridColumnWidths[col]);
    // Cells are edited in place with the editor always shown, Tab moves between cells, and rows
    // and columns can be resized.
    sg1->SetOptions({platform::goFixedVertLine, platform::goFixedHorzLine, platform::goVertLine,
                     platform::goHorzLine, platform::goRangeSelect, platform::goRowSizing,
                     platform::goColSizing, platform::goEditing, platform::goTabs,
                     platform::goAlwaysShowEditor});
}

// Builds one condition line on page, writing each created control through the pointers in line.
// Component names get suffix because names must be unique within the owner; the memo's name is
// passed whole because Memo1 and Memo2 are not stem plus suffix.
void TQBEForm::BuildConditionLine(ConditionLine line, platform::TTabSheet* page, const std::string& suffix,
                                  const char* memoName) {
    const auto name = [&suffix](const char* stem) { return std::string(stem) + suffix; };
    *line.fields = Place<platform::TComboBox>(this, page, name("cboField").c_str(), 8, 8, 150, 21);
    (*line.fields)->SetStyle(platform::csOwnerDrawFixed);
    *line.operators = Place<platform::TComboBox>(this, page, name("CbOperator").c_str(), 162, 8, 92, 21);
    (*line.operators)->SetStyle(platform::csDropDownList);
    *line.value = Place<platform::TwwDBComboBox>(this, page, name("cboValue").c_str(), 258, 8, 130, 21);
    *line.check = Place<platform::TDBCheckBox>(this, page, name("ckbValue").c_str(), 258, 10, 130, 17);
    (*line.check)->SetVisible(false);
    *line.logic = Place<platform::TRadioGroup>(this, page, name("rgLogic").c_str(), 8, 34, 150, 40);
    (*line.logic)->SetCaption(DesignText("条件关系"));
    (*line.logic)->Items()->Add("AND");
    (*line.logic)->Items()->Add("OR");
    (*line.logic)->SetColumns(2);
    *line.clear = Place<platform::TBitBtn>(this, page, name("BBClear").c_str(), 232, 44, 75, 25);
    (*line.clear)->SetCaption(DesignText("清除(&L)"));
    *line.assign = Place<platform::TBitBtn>(this, page, name("BbAssign").c_str(), 313, 44, 75, 25);
    (*line.assign)->SetCaption(DesignText("添加(&A)"));
    *line.memo = Place<platform::TMemo>(this, page, memoName, 8, 80, 432, 92);
    (*line.memo)->SetScrollBars(platform::ssVertical);
}

// Lays out the advanced page: condition line, hidden detail check box, separator, then the two
// sort lists with the > and < buttons between them.
void TQBEForm::BuildAdvancedPage() {
    BuildConditionLine({&cboField, &CbOperator, &cboValue, &ckbValue, &rgLogic, &BBClear, &BbAssign, &Memo1},
                       TabSheet2, "", "Memo1");
    chkBody = Place<platform::TCheckBox>(this, TabSheet2, "chkBody", 280, 176, 160, 17);
    chkBody->SetCaption(DesignText("含单身筛选条件"));
    // Hidden at start; RestoreAdvancedScheme sets its check from the scheme's detail flag.
    chkBody->SetVisible(false);
    Bevel1 = Place<platform::TBevel>(this, TabSheet2, "Bevel1", 8, 178, 432, 2);
    Label2 = Place<platform::TLabel>(this, TabSheet2, "Label2", 8, 186, 100, 13);
    Label2->SetCaption(DesignText("设置排序字段"));
    ListBox1 = Place<platform::TCheckListBox>(this, TabSheet2, "ListBox1", 8, 204, 190, 128);
    SpeedButton1 = Place<platform::TSpeedButton>(this, TabSheet2, "SpeedButton1", 206, 232, 28, 25);
    SpeedButton1->SetCaption(">");
    SpeedButton2 = Place<platform::TSpeedButton>(this, TabSheet2, "SpeedButton2", 206, 266, 28, 25);
    SpeedButton2->SetCaption("<");
    ListBox2 = Place<platform::TCheckListBox>(this, TabSheet2, "ListBox2", 242, 204, 198, 128);
    for (platform::TCheckListBox* list : {ListBox1, ListBox2}) {
        list->SetItemHeight(18);
        list->Font()->SetName("新宋体"_gb);
        // A negative font height sets the character height in pixels without internal leading.
        list->Font()->SetHeight(-12);
    }
    // ListBox2 holds the chosen sort entries; RestoreAdvancedScheme fills it and uses each item's
    // check as the descending flag.
    ListBox1->SetMultiSelect(true);
    ListBox2->SetDragMode(platform::dmAutomatic);
}

// Builds the same condition line on the detail page, with controls named with the suffix 2.
void TQBEForm::BuildDetailPage() {
    BuildConditionLine(
        {&cboField2, &CbOperator2, &cboValue2, &ckbValue2, &rgLogic2, &BBClear2, &BbAssign2, &Memo2},
        TabSheet3, "2", "Memo2");
}

// Bottom strip with OK and Cancel: OK is the default button for Enter and Cancel answers Escape,
// and their modal results close a modally shown form.
void TQBEForm::BuildButtons() {
    Panel1 = Docked<platform::TPanel>(this, this, "Panel1", platform::alBottom, 40);
    Panel1->SetBevelOuter(platform::bvNone);
    BBOK = Place<platform::TBitBtn>(this, Panel1, "BBOK", 446, 8, 75, 25);
    BBOK->SetCaption(DesignText("确定(&O)"));
    BBOK->SetDefault(true);
    BBOK->SetModalResult(platform::mrOk);
    BBCancel = Place<platform::TBitBtn>(this, Panel1, "BBCancel", 532, 8, 75, 25);
    BBCancel->SetCaption(DesignText("取消(&C)"));
    BBCancel->SetCancel(true);
    BBCancel->SetModalResult(platform::mrCancel);
    moMsgLNG = Place<platform::TMemo>(this, Panel1, "moMsgLNG", 8, 8, 40, 20);
    moMsgLNG->SetVisible(false);
}

// Must run after BuildAdvancedPage and BuildDetailPage, since it binds controls those create. Each
// client dataset is owned by the form and declares a single 255-character string field QBE; the
// lambda also creates its data source and returns that through the reference.
void TQBEForm::BuildTempDataSets() {
    const auto temp = [this](const char* name, const char* sourceName, platform::TDataSource*& source) {
        auto* dataSet = new platform::TClientDataSet(this);
        dataSet->SetName(name);
        dataSet->FieldDefs()->Add("QBE", platform::ftString, 255);
        source = new platform::TDataSource(this);
        source->SetName(sourceName);
        source->SetDataSet(dataSet);
        return dataSet;
    };
    cdsTemp = temp("cdsTemp", "dsTemp", dsTemp);
    cdsTemp2 = temp("cdsTemp2", "dsTemp2", dsTemp2);
    // Works for any control with data-source and data-field setters; the value boxes and check
    // boxes of both pages edit the QBE field of their own page's dataset.
    const auto bind = [](auto* control, platform::TDataSource* source) {
        control->SetDataSource(source);
        control->SetDataField("QBE");
    };
    bind(cboValue, dsTemp);
    bind(ckbValue, dsTemp);
    bind(cboValue2, dsTemp2);
    bind(ckbValue2, dsTemp2);

    FieldHint = new platform::THintWindow(this);
    FieldHint->SetName("FieldHint");
    FieldHint->SetColor(0x00DDFFFF);  // RGB (255, 255, 221)
}

}  // namespace framework
