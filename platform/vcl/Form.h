#pragma once
// Forms, Delphi's TCustomForm and TForm: the windows of the application.
//
// Life: Create<TMyForm>(owner) runs OnCreate once the form is built; Free (or the owner, or a
// processed Release) runs OnDestroy while it is still whole. Showing runs OnShow and makes the form
// the active one (OnActivate, then the focus enters its ActiveControl, the first tab stop when there
// is none); hiding runs OnHide and activates the form shown before it. Close asks OnCloseQuery, then
// OnClose decides: hide, free (by Release, when messages are next processed), minimise or nothing.
// ShowModal shows the form and runs a modal loop until ModalResult is set (a button with a
// ModalResult, Close, or the backend ending it) and the form agrees to close, then hides it and
// returns the result.
//
// Focus: ActiveControl is the control with the focus while the form is active. Moving it fires OnExit
// up from the old control and OnEnter down to the new one; a handler that moves the focus itself
// ends the older move. A control that is hidden, disabled or removed while it (or a control inside
// it) has the focus leaves ActiveControl empty.

#include "platform/vcl/Event.h"
#include "platform/vcl/ScrollBox.h"

#include <memory>

namespace platform {

class TCanvas;
class TMainMenu;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

const TypeInfo& FormBorderStyleType();  ///< "TFormBorderStyle"
const TypeInfo& PositionType();         ///< "TPosition"
const TypeInfo& FormStyleType();        ///< "TFormStyle"
const TypeInfo& WindowStateType();      ///< "TWindowState"

/// procedure (Sender; var Action: TCloseAction)
using TCloseEvent = Event<"TCloseEvent", TObject*, TCloseAction&>;
/// procedure (Sender; var CanClose: Boolean)
using TCloseQueryEvent = Event<"TCloseQueryEvent", TObject*, bool&>;

class TCustomForm : public TScrollingWinControl {
    QVR_CLASS(TCustomForm, TScrollingWinControl)

  public:
    /// Hidden, 320 by 240, sizeable; joins the Screen's forms.
    explicit TCustomForm(TComponent* owner);
    /// Leaves the Screen (activating the form shown before it when it was active).
    ~TCustomForm() override;
    /// Fires OnCreate.
    void AfterConstruction() override;
    /// Fires OnDestroy.
    void BeforeDestruction() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle borderStyle);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle formStyle) { formStyle_ = formStyle; }
    TWindowState WindowState() const { return windowState_; }
    /// Invalidates the form, so that a screen shows the new state.
    void SetWindowState(TWindowState windowState) {
        windowState_ = windowState;
        Invalidate();
    }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }
    /// The form's main menu, whose shortcuts work while the form is active; cleared when it is freed.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult modalResult) { modalResult_ = modalResult; }
    TCanvas* Canvas() const { return canvas_.get(); }
    /// Frame, caption bar and menu bar take 4, 19 and 19 pixels (thinner frames and captions for the
    /// other border styles); the client area is what is left.
    TRect ClientRect() const override;

    /// The control with the focus (or the one that gets it when the form is activated).
    TWinControl* ActiveControl() const { return activeControl_; }
    /// EInvalidOperation unless `control` is nullptr or a control on this form that can take the focus.
    void SetActiveControl(TWinControl* control);
    /// Makes `control` the active control and the form the active form when it is shown.
    void FocusControl(TWinControl* control);
    /// The focus moves from the old control to `control` (see above); false when a handler moved it
    /// elsewhere meanwhile.
    bool SetFocusedControl(TWinControl* control);
    /// `control` is being hidden, disabled or (`removing`) taken away.
    void DefocusControl(TWinControl* control, bool removing);
    /// The active form of the Screen.
    bool Active() const;
    bool Focused() const override;
    bool CanFocus() const override;
    /// Activates the form when it is shown.
    void SetFocus() override;

    void SetVisible(bool visible) override;
    /// Shows the form and activates it.
    void Show();
    /// EInvalidOperation when the form is already shown, disabled or modal.
    TModalResult ShowModal();
    /// Whether ShowModal is running.
    bool InModalLoop() const { return modal_; }
    void Close();
    /// Asks OnCloseQuery.
    virtual bool CloseQuery();
    /// Frees the form once messages are next processed (after its modal loop when it runs one).
    void Release();
    /// Offers a key to the form's menu.
    bool IsShortCut(uint16_t key, TShiftState shift);

    void WndProc(TMessage& message) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;

  protected:
    virtual void DoClose(TCloseAction& action);
    virtual void Paint();
    TPoint ClientOffset() const override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TScreen;

    void ShowWindow();
    void HideWindow();
    void PlaceOnShow();
    void CloseModal();
    void Activate();
    void Deactivate();
    bool DialogKey(uint16_t key, TShiftState shift);

    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    TModalResult modalResult_ = mrNone;
    std::unique_ptr<TCanvas> canvas_;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    int focusCount_ = 0;
    bool modal_ = false;
    bool shownToBackend_ = false;
    bool releasePending_ = false;
    bool destroyFired_ = false;
};

class TForm : public TCustomForm {
    QVR_CLASS(TForm, TCustomForm)

  public:
    using TCustomForm::TCustomForm;
};

}  // namespace platform
