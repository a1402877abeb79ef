#pragma once
// A maintenance-style form built in code the way the framework builds its forms: a main menu with
// shortcuts, a tool bar, a status bar with panels, a page control with a detail page (edits, a combo
// box, a check box) and a second page, and an OK button. Its handlers write what happened to `log`.

#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolBar.h"

#include <string>
#include <vector>

namespace testforms {

using namespace platform;

class TTestForm : public TForm {
    QVR_CLASS(TTestForm, TForm)

  public:
    explicit TTestForm(TComponent* owner);

    /// Logs OnEnter and OnExit of these controls as "enter edCode", "exit edCode".
    void LogFocus(std::initializer_list<TWinControl*> controls);

    TMainMenu* MainMenu;
    TMenuItem* MenuItem1;  ///< "资料(&D)": miAdd F5, miEdit F7, miDelete F8 (disabled), miView F10 (hidden)
    TMenuItem* miAdd;
    TMenuItem* miEdit;
    TMenuItem* miDelete;
    TMenuItem* miView;
    TMenuItem* MenuItem11;  ///< "功能(&F)": miToolBar Ctrl+S, checked
    TMenuItem* miToolBar;
    TToolBar* ToolBar1;
    TToolButton* btnAdd;
    TToolButton* ToolButton1;  ///< a separator
    TToolButton* btnQuery;
    TStatusBar* Status;
    TPageControl* pgHead;
    TTabSheet* tbsHead1;
    TEdit* edCode;
    TEdit* edName;
    TComboBox* cboKind;
    TCheckBox* chkActive;
    TTabSheet* tbsBrowse;
    TMemo* moNote;
    TButton* btnOK;

    std::vector<std::string> log;
};

}  // namespace testforms
