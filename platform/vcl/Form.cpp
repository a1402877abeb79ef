/*
 * Registers the form's enumerations and published properties and implements TCustomForm's frame,
 * messages and keyboard navigation. A form joins Screen when built and leaves it when destroyed,
 * and the backend hears it hidden on destruction if it had been shown. The client area is the
 * window less a frame, a caption and a menu bar whose sizes follow BorderStyle and Menu. WndProc
 * handles closing, release, focus moves, dialog keys and painting before passing messages on to
 * the base class.
 */
#include "platform/vcl/Form.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UiBackend.h"

#include <algorithm>

namespace platform {
namespace {

// The frame on each side in pixels: 0 without a border, 4 when sizeable, 3 otherwise.
int32_t FrameWidth(TFormBorderStyle style) {
    switch (style) {
        case bsNone:
            return 0;
        case bsSizeable:
        case bsSizeToolWin:
            return 4;
        default:
            return 3;
    }
}

// Tool windows get a 16-pixel caption, other bordered styles 19.
int32_t CaptionHeight(TFormBorderStyle style) {
    switch (style) {
        case bsNone:
            return 0;
        case bsToolWindow:
        case bsSizeToolWin:
            return 16;
        default:
            return 19;
    }
}

// Added to the client offset only while Menu is set.
constexpr int32_t kMenuBarHeight = 19;

bool IsArrowKey(uint16_t key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace

const TypeInfo& FormBorderStyleType() {
    static const TypeInfo type =
        EnumerationType("TFormBorderStyle",
                        {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return type;
}

const TypeInfo& PositionType() {
    static const TypeInfo type = EnumerationType(
        "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
    return type;
}

const TypeInfo& FormStyleType() {
    static const TypeInfo type =
        EnumerationType("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return type;
}

const TypeInfo& WindowStateType() {
    static const TypeInfo type = EnumerationType("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    return type;
}

QVR_PUBLISHED(TCustomForm, p) {
    p.Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    p.Property("BorderStyle", FormBorderStyleType(), &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle);
    p.Property("Caption", CaptionType(), &TCustomForm::Caption, &TCustomForm::SetCaption);
    p.Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
    p.Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
    p.Property("FormStyle", FormStyleType(), &TCustomForm::FormStyle, &TCustomForm::SetFormStyle);
    p.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview);
    p.Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    p.Property("Position", PositionType(), &TCustomForm::Position, &TCustomForm::SetPosition);
    p.Property("WindowState", WindowStateType(), &TCustomForm::WindowState, &TCustomForm::SetWindowState);
    p.Event("OnActivate", &TCustomForm::OnActivate);
    p.Event("OnClose", &TCustomForm::OnClose);
    p.Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
    p.Event("OnCreate", &TCustomForm::OnCreate);
    p.Event("OnDeactivate", &TCustomForm::OnDeactivate);
    p.Event("OnDestroy", &TCustomForm::OnDestroy);
    p.Event("OnHide", &TCustomForm::OnHide);
    p.Event("OnPaint", &TCustomForm::OnPaint);
    p.Event("OnShow", &TCustomForm::OnShow);
}

TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
    // Forms start hidden at 320 by 240 with a font of their own rather than the parent's.
    InitVisible(false);
    SetBounds(0, 0, 320, 240);
    SetParentFont(false);
    Screen().AddForm(this);
}

TCustomForm::~TCustomForm() {
    // The flag is cleared before the backend call, so the backend hears of a hidden form only
    // once.
    if (shownToBackend_) {
        shownToBackend_ = false;
        CurrentBackend().FormHidden(*this);
    }
    Screen().RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    // OnCreate fires after the base class's AfterConstruction.
    OnCreate(this);
}

void TCustomForm::BeforeDestruction() {
    // Destroying runs on every call; the flag keeps OnDestroy to one firing.
    Destroying();
    if (destroyFired_) return;
    destroyFired_ = true;
    OnDestroy(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle borderStyle) {
    if (borderStyle == borderStyle_) return;
    borderStyle_ = borderStyle;
    // The client area depends on the border style, so children are aligned again.
    Realign();
    // The frame changes even where the client area keeps its size.
    Invalidate();
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    menu_ = menu;
    // Asks to be told when the menu is freed, so Notification can clear menu_ below.
    if (menu) menu->FreeNotification(this);
    // The menu bar changes the client offset, so children are aligned again.
    Realign();
}

TRect TCustomForm::ClientRect() const {
    const TPoint offset = ClientOffset();
    const int32_t frame = FrameWidth(borderStyle_);
    // Sizeable, 320 by 240, with a menu: frame 4, offset 4 plus 19 plus 19 is 42, so 312 by 194.
    // Both sizes stop at 0.
    return {0, 0, std::max(Width() - 2 * frame, 0), std::max(Height() - offset.Y - frame, 0)};
}

TPoint TCustomForm::ClientOffset() const {
    const int32_t frame = FrameWidth(borderStyle_);
    return {frame, frame + CaptionHeight(borderStyle_) + (menu_ ? kMenuBarHeight : 0)};
}

bool TCustomForm::IsShortCut(uint16_t key, TShiftState shift) {
    // Without a menu no key is a shortcut.
    return menu_ && menu_->IsShortCut(key, shift);
}

void TCustomForm::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_CLOSE:
            Close();
            return;
        case CM_RELEASE:
            // While modal only the flag is set and the form lives on; otherwise it frees itself
            // and returns at once, touching nothing more.
            if (modal_) {
                releasePending_ = true;
                return;
            }
            Free(this);
            return;
        case WM_NEXTDLGCTL:
            // A nonzero LParam means WParam is a window handle to focus; otherwise WParam 0 moves
            // forward and nonzero backward from the active control.
            if (message.LParam != 0) {
                if (TWinControl* control = FindControl(static_cast<HWND>(message.WParam)))
                    control->SetFocus();
            } else {
                SelectNext(activeControl_, message.WParam == 0, true);
            }
            return;
        case CM_DIALOGKEY:
            // A handled key answers 1 and goes no further; any other falls through to the base
            // class.
            if (DialogKey(static_cast<uint16_t>(message.WParam), KeyDataToShiftState(message.LParam))) {
                message.Result = 1;
                return;
            }
            break;
        case WM_PAINT:
            // The canvas starts a picture with the form's font and colour before Paint, and the
            // message still reaches the base class.
            canvas_->StartPicture(*Font(), Color());
            Paint();
            break;
        default:
            break;
    }
    TScrollingWinControl::WndProc(message);
}

bool TCustomForm::DialogKey(uint16_t key, TShiftState shift) {
    // Alt combinations are never taken here, leaving them to menus and accelerators.
    if (shift.Contains(ssAlt)) return false;
    if (key == VK_TAB && !shift.Contains(ssCtrl)) {
        SelectNext(activeControl_, !shift.Contains(ssShift), true);
        return true;
    }
    // Arrows move among the active control's siblings within its parent, Right and Down forward;
    // without an active control with a parent they are left unhandled.
    if (IsArrowKey(key) && activeControl_ && activeControl_->Parent()) {
        activeControl_->Parent()->SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN, false);
        return true;
    }
    return false;
}

void TCustomForm::DoClose(TCloseAction& action) {
    OnClose(this, action);
}

void TCustomForm::Paint() {
    OnPaint(this);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TScrollingWinControl::Notification(component, operation);
    // Drops the pointer to a menu being freed, so the form never keeps a dangling menu.
    if (operation == opRemove && component == menu_) menu_ = nullptr;
}

QVR_PUBLISHED(TForm, p) {}

// Climbs to the topmost parent and returns it only when it is a form, else nullptr; the cast drops
// the const of the walked pointer.
TCustomForm* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

}  // namespace platform
