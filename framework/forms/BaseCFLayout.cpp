// The base form's design: tool bar, main menu, status bar and the binding of their handlers.
#include "framework/data/BaseCD.h"
#include "framework/forms/BaseCF.h"
#include "framework/forms/ToolImages.h"
#include "framework/language/MTDoc.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolBar.h"

#include <initializer_list>
#include <utility>

namespace framework {
namespace {

using namespace platform::literals;
using platform::TMenuItem;
using platform::TShortCut;
using platform::TToolButton;

// Used for both the width and the height of every tool button.
constexpr int32_t kToolButtonSize = 25;
// Width of the two separator buttons on the tool bar.
constexpr int32_t kSeparatorWidth = 8;

// The text and width of one status-bar panel. BuildStatusBar adds the panels in list order, so a
// design's position in that list is its panel index.
struct PanelDesign {
    const char* text;
    int32_t width;
};

}  // namespace

QVR_PUBLISHED(TfrmBase, p) {}

// The image list must exist and be filled before the tool bar and menu take it as their images.
// BindHandlers must run last because it dereferences the buttons and menu items the builders
// create.
TfrmBase::TfrmBase(platform::TComponent* owner) : TfrmRadical(owner) {
    ImageList1 = new platform::TImageList(this);
    ImageList1->SetName("ImageList1");
    ImageList1->SetWidth(kToolImageSize);
    ImageList1->SetHeight(kToolImageSize);
    // The image indexes given to buttons and menu items below select entries in what this call
    // adds.
    AddToolImages(*ImageList1);

    BuildToolBar();
    BuildMenu();
    BuildStatusBar();
    BuildQuickLocate();
    BindHandlers();
    OnActivate = platform::MakeMethod(this, "FormActivate", [](platform::TObject*) {});
    // Closing consults FormCloseQuery, which asks about saving whenever the form is not in the
    // browse state.
    OnCloseQuery = platform::MakeMethod(
        this, "FormCloseQuery",
        [this](platform::TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); });
}

// Undoes the SetFormHost(this) made in FormCreate and LoadUserRights.
TfrmBase::~TfrmBase() {
    // The data module outlives this part of the form while the form's components are freed.
    if (DataModule) DataModule->SetFormHost(nullptr);
}

void TfrmBase::BuildToolBar() {
    // The tool bar and every button are owned by the form, so they are freed with it.
    ToolBar1 = new platform::TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetFlat(true);
    // With AutoSize the bar's height follows the button height set next.
    ToolBar1->SetAutoSize(true);
    ToolBar1->SetBorderWidth(1);
    ToolBar1->SetButtonWidth(kToolButtonSize);
    ToolBar1->SetButtonHeight(kToolButtonSize);
    ToolBar1->SetEdgeBorders({platform::ebTop, platform::ebBottom});
    ToolBar1->SetImages(ImageList1);
    ToolBar1->SetShowHint(true);

    // Each call creates a button parented to ToolBar1 and appends it, so the order of calls is the
    // order on the bar. Its hint passes through DesignText, and its image is an index into
    // ImageList1.
    const auto button = [this](const char* name, const char* hint, int32_t image) {
        auto* created = new TToolButton(this);
        created->SetName(name);
        created->SetParent(ToolBar1);
        created->SetHint(platform::DesignText(hint));
        created->SetImageIndex(image);
        return created;
    };
    // A separator button has no image. It only spaces the groups, using kSeparatorWidth.
    const auto separator = [this](const char* name) {
        auto* created = new TToolButton(this);
        created->SetName(name);
        created->SetParent(ToolBar1);
        created->SetStyle(platform::tbsSeparator);
        created->SetWidth(kSeparatorWidth);
        return created;
    };
    // The editing buttons use images 0–4 in button order. btnAdd starts disabled until
    // UpdateActions enables it from the rights and the editing state.
    btnAdd = button("btnAdd", "新增", 0);
    btnAdd->SetEnabled(false);
    btnQuery = button("btnQuery", "查询", 1);
    btnEdit = button("btnEdit", "更改", 2);
    btnDelete = button("btnDelete", "删除", 3);
    btnPrint = button("btnPrint", "打印", 4);
    // This separator splits the editing commands from the navigation commands, which use images
    // 5–9.
    ToolButton1 = separator("ToolButton1");
    btnFirst = button("btnFirst", "第一个", 5);
    btnPrior = button("btnPrior", "上一个", 6);
    btnNext = button("btnNext", "下一个", 7);
    btnLast = button("btnLast", "最后一个", 8);
    btnReFresh = button("btnReFresh", "重取", 9);
    ToolButton6 = separator("ToolButton6");
}

void TfrmBase::BuildMenu() {
    // The menu reuses ImageList1. Items that match a tool button take the same image index, and -1
    // leaves an item without an image.
    MainMenu = new platform::TMainMenu(this);
    MainMenu->SetName("MainMenu");
    MainMenu->SetOwnerDraw(true);
    MainMenu->SetImages(ImageList1);
    SetMenu(MainMenu);

    // Each call appends a new form-owned item to parent, so the call order below is the menu
    // order.
    const auto item = [this](TMenuItem* parent, const char* name, const char* caption, TShortCut shortCut,
                             int32_t image) {
        auto* created = new TMenuItem(this);
        created->SetName(name);
        created->SetCaption(platform::DesignText(caption));
        created->SetShortCut(shortCut);
        created->SetImageIndex(image);
        parent->Add(created);
        return created;
    };
    // A top-level item in MainMenu with no shortcut or image, carrying the given group index.
    const auto group = [&item, this](const char* name, const char* caption, uint8_t groupIndex) {
        TMenuItem* created = item(MainMenu->Items(), name, caption, platform::scNone, -1);
        created->SetGroupIndex(groupIndex);
        return created;
    };
    // The caption "-" makes the item a separator line.
    const auto separator = [&item](TMenuItem* parent, const char* name) {
        return item(parent, name, "-", platform::scNone, -1);
    };
    using platform::ShortCut;
    using platform::ssCtrl;

    MenuItem1 = group("MenuItem1", "资料(&D)", 11);
    miAdd = item(MenuItem1, "miAdd", "新增(&A)", ShortCut(platform::VK_F5, {}), 0);
    miQuery = item(MenuItem1, "miQuery", "查询(&Q)", ShortCut(platform::VK_F6, {}), 1);
    miEdit = item(MenuItem1, "miEdit", "更改(&E)", ShortCut(platform::VK_F7, {}), 2);
    miDelete = item(MenuItem1, "miDelete", "删除(&D)", ShortCut(platform::VK_F8, {}), 3);
    // Hidden at start. UpdateActions shows and enables it only when the main dataset has rows and
    // DocumentSpec is set.
    miViewItem = item(MenuItem1, "miViewItem", "查看文档(&V)", ShortCut(platform::VK_F10, {}), -1);
    miViewItem->SetVisible(false);
    separator(MenuItem1, "N1");
    // Only First (Ctrl+H) and Last (Ctrl+E) get shortcuts; Prior and Next have none.
    miFirst = item(MenuItem1, "miFirst", "第一个(&F)", ShortCut('H', {ssCtrl}), 5);
    miPrior = item(MenuItem1, "miPrior", "上一个(&P)", platform::scNone, 6);
    miNext = item(MenuItem1, "miNext", "下一个(&N)", platform::scNone, 7);
    miLast = item(MenuItem1, "miLast", "最后一个(&L)", ShortCut('E', {ssCtrl}), 8);
    separator(MenuItem1, "N2");
    NG = item(MenuItem1, "NG", "保存视图(&G)", platform::scNone, -1);

    MenuItem11 = group("MenuItem11", "功能(&F)", 12);
    // The tool bar item starts checked, while miManager starts unchecked, and LoadUserRights
    // unchecks miManager again.
    miToolBar = item(MenuItem11, "miToolBar", "工具栏(&S)", ShortCut('S', {ssCtrl}), -1);
    miToolBar->SetChecked(true);
    miManager = item(MenuItem11, "miManager", "管理字段(&M)", ShortCut('M', {ssCtrl}), -1);
    separator(MenuItem11, "N3");
    // Its enabled state is recomputed by MenuItem11Click, which needs a focused grid.
    mnSearch = item(MenuItem11, "mnSearch", "快速定位(&F)", ShortCut('F', {ssCtrl}), -1);

    MenuItem16 = group("MenuItem16", "退出(&X)", 100);
    miExit = item(MenuItem16, "miExit", "退出(&X)", platform::scNone, -1);
}

void TfrmBase::BuildStatusBar() {
    Status = new platform::TStatusBar(this);
    Status->SetName("Status");
    Status->SetParent(this);
    // The five panels get indexes 0–4. ShowState writes the state text to panel 0, and
    // LoadUserRights writes the server address and port to panel 4.
    for (const PanelDesign& design :
         {PanelDesign{"浏览", 60}, PanelDesign{"", 160}, PanelDesign{"单据笔数", 65}, PanelDesign{"0/0", 70},
          PanelDesign{"", 150}}) {
        platform::TStatusPanel* panel = Status->Panels()->Add();
        panel->SetText(platform::DesignText(design.text));
        panel->SetWidth(design.width);
    }
}

void TfrmBase::BindHandlers() {
    using Handler = void (TfrmBase::*)(platform::TObject*);
    // Overwrites whatever the event held and registers the handler under the given method name.
    // The lambda calls the member pointer on this form.
    const auto bind = [this](platform::TNotifyEvent& event, const char* name, Handler handler) {
        event = platform::MakeMethod(
            this, name, [this, handler](platform::TObject* sender) { (this->*handler)(sender); });
    };
    // Each tool button shares the handler and the registered name of its matching menu item, so
    // both routes behave the same.
    bind(miAdd->OnClick, "miAddClick", &TfrmBase::miAddClick);
    bind(btnAdd->OnClick, "miAddClick", &TfrmBase::miAddClick);
    bind(miQuery->OnClick, "miQueryClick", &TfrmBase::miQueryClick);
    bind(btnQuery->OnClick, "miQueryClick", &TfrmBase::miQueryClick);
    bind(miEdit->OnClick, "miEditClick", &TfrmBase::miEditClick);
    bind(btnEdit->OnClick, "miEditClick", &TfrmBase::miEditClick);
    bind(miDelete->OnClick, "miDeleteClick", &TfrmBase::miDeleteClick);
    bind(btnDelete->OnClick, "miDeleteClick", &TfrmBase::miDeleteClick);
    bind(miFirst->OnClick, "miFirstClick", &TfrmBase::miFirstClick);
    bind(btnFirst->OnClick, "miFirstClick", &TfrmBase::miFirstClick);
    bind(miPrior->OnClick, "miPriorClick", &TfrmBase::miPriorClick);
    bind(btnPrior->OnClick, "miPriorClick", &TfrmBase::miPriorClick);
    bind(miNext->OnClick, "miNextClick", &TfrmBase::miNextClick);
    bind(btnNext->OnClick, "miNextClick", &TfrmBase::miNextClick);
    bind(miLast->OnClick, "miLastClick", &TfrmBase::miLastClick);
    bind(btnLast->OnClick, "miLastClick", &TfrmBase::miLastClick);
    bind(miViewItem->OnClick, "miViewItemClick", &TfrmBase::miViewItemClick);
    bind(NG->OnClick, "NGClick", &TfrmBase::NGClick);
    // Clicking the top-level group refreshes mnSearch's enabled state whenever that group is
    // opened.
    bind(MenuItem11->OnClick, "MenuItem11Click", &TfrmBase::MenuItem11Click);
    bind(miToolBar->OnClick, "miToolBarClick", &TfrmBase::miToolBarClick);
    bind(miManager->OnClick, "miManagerClick", &TfrmBase::miManagerClick);
    bind(mnSearch->OnClick, "mnSearchClick", &TfrmBase::mnSearchClick);
    bind(miExit->OnClick, "miExitClick", &TfrmBase::miExitClick);
}

void TfrmBase::FormCreate(platform::TObject* sender) {
    // The job created its data module before this handler; it asks this form from now on, also
    // during a stand-alone start inside the root's handler.
    if (DataModule) DataModule->SetFormHost(this);
    // ApplyRights runs after the base setup and ends in UpdateActions, which sets the buttons from
    // the fresh flags.
    TfrmRadical::FormCreate(sender);
    ApplyRights();
}

TdmBase* TfrmBase::BaseModule() const {
    // Null when there is no data module or it is not a TdmBase, so every caller checks the result.
    return dynamic_cast<TdmBase*>(DataModule);
}

platform::TwwClientDataSet* TfrmBase::MainDataSet() const {
    const TdmBase* module = BaseModule();
    // Null in both of those cases. UpdateActions and ShowState then treat the form as having no
    // rows.
    return module ? module->cdsMain : nullptr;
}

}  // namespace framework
