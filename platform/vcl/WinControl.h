#pragma once
// Windowed controls, Delphi's TWinControl: controls that hold other controls, take the focus, receive
// keys and have a window handle.
//
// Children are kept in z-order; the windowed ones also in tab order, where TabOrder is a child's
// position. Tab moves the focus depth first through that order to the next visible, enabled control
// that is a tab stop (controls on hidden pages are invisible, so they are skipped).
//
// A key press reaches the focused control in three steps (see UserInput.h): CN_KEYDOWN offers it to
// the shortcuts of the pop-up menus up the parent chain and of the form's menu, then, unless the
// control handles it itself (DialogCodes), to the form as a dialog key (Tab, arrows, Enter, Esc);
// WM_KEYDOWN, WM_CHAR and WM_KEYUP then go to the form first when its KeyPreview is set, and to the
// control unless the form set the key to 0.

#include "platform/vcl/Control.h"

#include <vector>

namespace platform {

/// procedure (Sender; var Key: Word; Shift)
using TKeyEvent = Event<"TKeyEvent", TObject*, uint16_t&, TShiftState>;
/// procedure (Sender; var Key: Char)
using TKeyPressEvent = Event<"TKeyPressEvent", TObject*, char&>;

/// DialogCodes: the keys a control handles itself instead of leaving them to its form.
inline constexpr uint32_t DLGC_WANTARROWS = 0x0001;
inline constexpr uint32_t DLGC_WANTTAB = 0x0002;
inline constexpr uint32_t DLGC_WANTALLKEYS = 0x0004;

class TWinControl : public TControl {
    QVR_CLASS(TWinControl, TControl)

  public:
    explicit TWinControl(TComponent* owner);
    /// Leaves the focus and its parent, frees its child controls and gives back its handle.
    ~TWinControl() override;

    /// Child controls in z-order (the last on top); EListError for a bad index.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    /// `control` is this control or one of its descendants.
    bool ContainsControl(const TControl* control) const;
    /// Delivers a message to each child in turn until one sets a result.
    void Broadcast(TMessage& message);

    /// The window handle, allocated on first use.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != 0; }

    /// Position in the parent's tab order; setting it moves the control there (clamped to the list).
    int32_t TabOrder() const;
    void SetTabOrder(int32_t tabOrder);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    /// The windowed descendants in tab order, each followed by its own.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    /// The control after (or before) `current` in the tab order that can take the focus, wrapping
    /// around; with `checkTabStop` only tab stops, with `checkParent` only direct children. nullptr
    /// when there is none.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    /// Focuses the next control (see FindNextControl, direct children only unless `checkTabStop`).
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    /// Focuses the first tab stop inside.
    void SelectFirst();

    /// Visible and enabled up to its form.
    virtual bool CanFocus() const;
    /// The focused control of the active form.
    virtual bool Focused() const;
    /// Makes the control its form's active control; EInvalidOperation when it cannot take the focus
    /// or sits on no form.
    virtual void SetFocus();

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    /// Lays out the aligned children again.
    void Realign();

    void WndProc(TMessage& message) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

  protected:
    virtual void DoEnter();
    virtual void DoExit();
    /// Fire the key events; controls override them for what they do with keys themselves.
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    /// Which of Tab, the arrows and Enter/Esc the control handles itself (DLGC_ bits).
    virtual uint32_t DialogCodes() const { return 0; }
    /// Places the aligned children inside `rect`, which shrinks by what each one takes.
    virtual void AlignControls(TRect& rect);
    /// Takes the focus on a mouse click when it is a tab stop.
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void FontChanged() override;
    void ShowHintChanged() override;
    /// Lets the form move the focus away when this control (or one inside it) has it.
    void RemoveFocus(bool removing);

  private:
    friend class TControl;

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void FollowAnchors(int32_t dx, int32_t dy);
    bool DoKeyDown(uint16_t& key, TShiftState shift);
    bool DoKeyPress(char& key);
    bool DoKeyUp(uint16_t& key, TShiftState shift);
    bool IsMenuKey(uint16_t key, TShiftState shift);
    bool OfferKey(uint16_t key, LPARAM keyData);

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    HWND handle_ = 0;
    bool tabStop_ = false;
    bool aligning_ = false;
};

}  // namespace platform
