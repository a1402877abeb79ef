/*
 * Builds a form whose controls are all created, placed and wired in the constructor. An in-memory
 * provider reaches a client dataset through a socket connection, and the dataset is opened before
 * its fields are relabelled, so FieldByName runs against an open dataset. A data source then binds
 * that dataset to the grid. Glyphs drawn by DrawGlyph feed the image list used by the tool buttons
 * and the bitmaps of the bitmap and speed buttons. The grid, list view and bitmap button handlers
 * append short text lines to `log`, which the tests compare.
 */
#include "tests/platform/qt/GalleryForm.h"

#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"
#include "tests/platform/db/DbTestSupport.h"

#include <type_traits>

namespace gallery {
namespace {

using namespace platform::literals;

// Creates a component owned by `owner` and names it. The parent is set only when T derives from
// TControl, decided at compile time, so the connection, dataset, data source and image list are
// made with a null parent that is never applied.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const std::string& name) {
    T* component = new T(owner);
    component->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) component->SetParent(parent);
    return component;
}

// Background fill for every glyph, which DrawGlyph then marks as the transparent colour.
constexpr TColor kOlive = 0x008080;

}  // namespace

// Fills all 16 by 16 pixels with the background, then paints x and y from 3 to 12 inclusive. That
// is a 10 by 10 square with a 3-pixel border on each side. Transparency is switched on only after
// drawing.
void DrawGlyph(TBitmap& bitmap, TColor color) {
    bitmap.SetSize(16, 16);
    bitmap.Fill(kOlive);
    for (int32_t y = 3; y < 13; ++y)
        for (int32_t x = 3; x < 13; ++x) bitmap.SetPixel(x, y, color);
    bitmap.SetTransparent(true);
}

QVR_PUBLISHED(TGalleryForm, p) {}

TGalleryForm::TGalleryForm(TComponent* owner, int records, int packet)
    : TForm(owner), provider(dbtest::MakeProvider(records)) {
    SetName("frmGallery");
    SetCaption("控件一览"_gb);
    SetBounds(0, 0, 640, 420);

    conMain = Make<TSocketConnection>(this, nullptr, "conMain");
    conMain->SetAppServer(Variant(provider));
    cdsMain = Make<TClientDataSet>(this, nullptr, "cdsMain");
    cdsMain->SetRemoteServer(conMain);
    cdsMain->SetProviderName("pvdMain");
    cdsMain->SetPacketRecords(packet);
    // Opening fetches only the first packet, 5 of the default 12 records, and later packets come
    // as the grid scrolls.
    cdsMain->Open();
    cdsMain->FieldByName("MR002")->SetDisplayLabel("代码"_gb);
    cdsMain->FieldByName("MR003")->SetDisplayLabel("名称"_gb);
    dsMain = Make<TDataSource>(this, nullptr, "dsMain");
    dsMain->SetDataSet(cdsMain);

    ilTools = Make<TImageList>(this, nullptr, "ilTools");
    // Image 0 is green and image 1 is blue, matching the image indices given to btnAdd and
    // btnFind.
    for (TColor color : {clGreen, clBlue}) {
        TBitmap image;
        DrawGlyph(image, color);
        ilTools->Add(image);
    }
    ToolBar1 = Make<TToolBar>(this, this, "ToolBar1");
    ToolBar1->SetImages(ilTools);
    btnAdd = Make<TToolButton>(this, ToolBar1, "btnAdd");
    btnAdd->SetImageIndex(0);
    btnAdd->SetHint("新增"_gb);
    btnFind = Make<TToolButton>(this, ToolBar1, "btnFind");
    btnFind->SetImageIndex(1);
    btnFind->SetHint("查找"_gb);

    gdHead = Make<TwwDBGrid>(this, this, "gdHead");
    gdHead->SetBounds(8, 36, 400, 150);
    gdHead->SetDefaultRowHeight(20);
    // One CRLF-separated line per grid column, each a field name, a tab and a number.
    gdHead->Selected()->SetText("MR002\t8\r\nMR003\t12");
    gdHead->SetTitleButtons(true);
    gdHead->SetDataSource(dsMain);
    // Only cells drawn without highlight get the custom brush colour, and highlighted cells keep
    // theirs.
    gdHead->OnCalcCellColors = [](TObject*, TField*, TGridDrawState, bool highlight, TFont*, TBrush* brush) {
        if (!highlight) brush->SetColor(0xECFFFB);
    };
    // Logs the clicked title's field, for example "title MR002".
    gdHead->OnTitleButtonClick = [this](TObject*, const std::string& field) {
        log.push_back("title " + field);
    };

    lvKinds = Make<TListView>(this, this, "lvKinds");
    lvKinds->SetBounds(8, 194, 300, 110);
    lvKinds->SetViewStyle(vsReport);
    lvKinds->SetRowSelect(true);
    for (const std::string& caption : {"代码"_gb, "名称"_gb}) lvKinds->Columns()->Add()->SetCaption(caption);
    // Each item's caption is its code and its single sub-item is the name, giving the two report
    // columns.
    for (const auto& [code, name] : {std::pair{"1", "通路"_gb}, {"2", "类型"_gb}, {"3", "地区"_gb}}) {
        TListItem* item = lvKinds->Items()->Add();
        item->SetCaption(code);
        item->SubItems()->Add(name);
    }
    // Deselection events are ignored. The log uses the caption, so selecting index 2 logs "select
    // 3".
    lvKinds->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        if (selected) log.push_back("select " + item->Caption());
    };

    tvKinds = Make<TTreeView>(this, this, "tvKinds");
    tvKinds->SetBounds(316, 194, 150, 110);
    // A null parent makes this the only top-level node. It is expanded so both children show.
    TTreeNode* all = tvKinds->Items()->Add(nullptr, "全部"_gb);
    tvKinds->Items()->AddChild(all, "客户"_gb);
    tvKinds->Items()->AddChild(all, "供应商"_gb);
    all->Expand();

    ggProgress = Make<TGauge>(this, this, "ggProgress");
    ggProgress->SetBounds(8, 312, 300, 20);
    ggProgress->SetForeColor(clNavy);
    ggProgress->SetProgress(30);

    btnOK = Make<TBitBtn>(this, this, "btnOK");
    btnOK->SetBounds(420, 36, 90, 28);
    btnOK->SetKind(bkOK);
    // One local bitmap is drawn green for btnOK and then redrawn blue for sbLocate.
    TBitmap glyph;
    DrawGlyph(glyph, clGreen);
    btnOK->SetGlyph(&glyph);
    btnOK->OnClick = [this](TObject*) { log.push_back("click btnOK"); };

    sbLocate = Make<TSpeedButton>(this, this, "sbLocate");
    sbLocate->SetBounds(420, 72, 23, 22);
    // Group 1 with AllowAllUp lets this lone button go down on a click and back up again.
    sbLocate->SetGroupIndex(1);
    sbLocate->SetAllowAllUp(true);
    DrawGlyph(glyph, clBlue);
    sbLocate->SetGlyph(&glyph);

    edCode = Make<TEdit>(this, this, "edCode");
    edCode->SetBounds(420, 104, 150, 21);
}

}  // namespace gallery
