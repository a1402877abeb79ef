/*
 * Builds TTestForm entirely in code. The constructor creates each component owned by the form,
 * parents controls through Make, and hangs menu items under the main menu through MakeItem. It
 * then installs handlers that append one line per event to log, so tests can read which events
 * fired and in what order. LogFocus adds enter and exit lines only for the controls a test names.
 */
#include "tests/platform/vcl/TestForm.h"

#include "platform/core/DesignText.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

#include <type_traits>

namespace testforms {
namespace {

using namespace platform::literals;

// Creates a T owned by owner and names it. Only types derived from TControl get parent, so
// components that are not controls can share this helper.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const std::string& name) {
    T* control = new T(owner);
    control->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) control->SetParent(parent);
    return control;
}

// Items without a shortcut take the default argument. Each item is added to parent's list, so
// items appear in the order these calls run.
TMenuItem* MakeItem(TComponent* owner, TMenuItem* parent, const std::string& name, const std::string& caption,
                    const char* shortCut = "") {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetShortCut(TextToShortCut(shortCut));
    parent->Add(item);
    return item;
}

}  // namespace

QVR_PUBLISHED(TTestForm, p) {}

TTestForm::TTestForm(TComponent* owner) : TForm(owner) {
    SetName("frmTest");
    SetCaption("Test");
    SetBounds(0, 0, 600, 400);

    // The main menu gets no parent here; it reaches the form through SetMenu once all its items
    // exist.
    MainMenu = Make<TMainMenu>(this, nullptr, "MainMenu");
    MenuItem1 = MakeItem(this, MainMenu->Items(), "MenuItem1", "资料(&D)"_gb);
    miAdd = MakeItem(this, MenuItem1, "miAdd", "新增(&A)"_gb, "F5");
    miEdit = MakeItem(this, MenuItem1, "miEdit", "更改(&E)"_gb, "F7");
    miDelete = MakeItem(this, MenuItem1, "miDelete", "删除(&D)"_gb, "F8");
    // miDelete stays in the menu but disabled, while miView below is hidden. The web view tests
    // expect the first to be sent disabled and unclickable, and the second to be left out.
    miDelete->SetEnabled(false);
    miView = MakeItem(this, MenuItem1, "miView", "查看文档(&V)"_gb, "F10");
    miView->SetVisible(false);
    MenuItem11 = MakeItem(this, MainMenu->Items(), "MenuItem11", "功能(&F)"_gb);
    miToolBar = MakeItem(this, MenuItem11, "miToolBar", "工具栏(&S)"_gb, "Ctrl+S");
    miToolBar->SetChecked(true);
    SetMenu(MainMenu);

    ToolBar1 = Make<TToolBar>(this, this, "ToolBar1");
    btnAdd = Make<TToolButton>(this, ToolBar1, "btnAdd");
    // Made without a parent so that its separator style is set before it joins ToolBar1, between
    // btnAdd and btnQuery.
    ToolButton1 = Make<TToolButton>(this, nullptr, "ToolButton1");
    ToolButton1->SetStyle(tbsSeparator);
    ToolButton1->SetParent(ToolBar1);
    btnQuery = Make<TToolButton>(this, ToolBar1, "btnQuery");

    Status = Make<TStatusBar>(this, this, "Status");
    for (const std::string& text : {"浏览"_gb, std::string(), "单据笔数"_gb, std::string("0/0")})
        Status->Panels()->Add()->SetText(text);

    btnOK = Make<TButton>(this, this, "btnOK");
    btnOK->SetCaption("OK");
    btnOK->SetAlign(alBottom);

    pgHead = Make<TPageControl>(this, this, "pgHead");
    pgHead->SetAlign(alClient);
    pgHead->SetTabStop(false);
    pgHead->SetTabOrder(0);
    tbsHead1 = Make<TTabSheet>(this, pgHead, "tbsHead1");
    tbsHead1->SetCaption("详细字段"_gb);
    edCode = Make<TEdit>(this, tbsHead1, "edCode");
    edName = Make<TEdit>(this, tbsHead1, "edName");
    cboKind = Make<TComboBox>(this, tbsHead1, "cboKind");
    cboKind->SetStyle(csDropDownList);
    // Comma text yields three items, indexes 0 to 2, so a pick of index 9 has no line to select.
    cboKind->Items()->SetCommaText("Customer,Supplier,Both");
    chkActive = Make<TCheckBox>(this, tbsHead1, "chkActive");
    tbsBrowse = Make<TTabSheet>(this, pgHead, "tbsBrowse");
    tbsBrowse->SetCaption("信息浏览"_gb);
    moNote = Make<TMemo>(this, tbsBrowse, "moNote");

    // Each handler only appends to log. OnCloseQuery and OnClose leave their bool and action
    // untouched, so closing proceeds as it would without them.
    OnCreate = [this](TObject*) { log.push_back("create"); };
    OnShow = [this](TObject*) { log.push_back("show"); };
    OnHide = [this](TObject*) { log.push_back("hide"); };
    OnActivate = [this](TObject*) { log.push_back("activate"); };
    OnDeactivate = [this](TObject*) { log.push_back("deactivate"); };
    OnCloseQuery = [this](TObject*, bool&) { log.push_back("closequery"); };
    OnClose = [this](TObject*, TCloseAction&) { log.push_back("close"); };
    OnDestroy = [this](TObject*) { log.push_back("destroy"); };
    // Each lambda captures its own item, so the line names the item clicked, as in "click miAdd".
    for (TMenuItem* item : {MenuItem1, miAdd, miEdit, miDelete, miView, MenuItem11, miToolBar})
        item->OnClick = [this, item](TObject*) { log.push_back("click " + item->Name()); };
    // The explicit initializer_list type is needed because the elements have different pointer
    // types, which a braced list cannot deduce.
    for (TControl* control : std::initializer_list<TControl*>{btnAdd, btnQuery, btnOK, chkActive})
        control->OnClick = [this, control](TObject*) { log.push_back("click " + control->Name()); };
}

// Replaces any OnEnter and OnExit handlers the listed controls had. The constructor never calls
// it, so focus is logged only where a test asks.
void TTestForm::LogFocus(std::initializer_list<TWinControl*> controls) {
    for (TWinControl* control : controls) {
        control->OnEnter = [this, control](TObject*) { log.push_back("enter " + control->Name()); };
        control->OnExit = [this, control](TObject*) { log.push_back("exit " + control->Name()); };
    }
}

}  // namespace testforms
