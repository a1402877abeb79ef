#pragma once
// Controls, Delphi's TControl: components with a place, a size and a look on a parent control.
//
// Every control has one parent (a windowed control) or none; the parent lists its children in
// z-order and lays out the ones that have an Align. Font and ShowHint follow the parent's while
// ParentFont and ParentShowHint are set; changing them on the control clears the flag. Caption and
// Text are the same text. A control answers window messages through WndProc (Perform delivers one);
// mouse messages become MouseDown, MouseUp, Click and DblClick.
//
// Controls live on the heap: a windowed control frees its child controls when it is destroyed.

#include "platform/vcl/Colors.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Geometry.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Messages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TCustomForm;
class TFont;
class TPopupMenu;
class TWinControl;

/// procedure (Sender; Button; Shift; X, Y)
using TMouseEvent = Event<"TMouseEvent", TObject*, TMouseButton, TShiftState, int32_t, int32_t>;
/// procedure (Sender; Shift; X, Y)
using TMouseMoveEvent = Event<"TMouseMoveEvent", TObject*, TShiftState, int32_t, int32_t>;

/// procedure (Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean)
using TDragOverEvent = Event<"TDragOverEvent", TObject*, TObject*, int32_t, int32_t, TDragState, bool&>;
/// procedure (Sender, Source: TObject; X, Y: Integer)
using TDragDropEvent = Event<"TDragDropEvent", TObject*, TObject*, int32_t, int32_t>;

/// Which mouse gestures a control class turns into events.
enum TControlStyleElement { csClickEvents, csDoubleClicks };
using TControlStyle = TSet<TControlStyleElement>;

class TControl : public TComponent {
    QVR_CLASS(TControl, TComponent)

  public:
    explicit TControl(TComponent* owner);
    /// Leaves its parent.
    ~TControl() override;

    int32_t Left() const { return left_; }
    void SetLeft(int32_t left) { SetBounds(left, top_, width_, height_); }
    int32_t Top() const { return top_; }
    void SetTop(int32_t top) { SetBounds(left_, top, width_, height_); }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width) { SetBounds(left_, top_, width, height_); }
    int32_t Height() const { return height_; }
    void SetHeight(int32_t height) { SetBounds(left_, top_, width_, height); }
    /// Moves and sizes the control at once (negative sizes count as 0). The parent lays out its
    /// aligned children again and OnResize fires when the size changed.
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    /// The area inside the control's frame, in its own coordinates.
    virtual TRect ClientRect() const;
    int32_t ClientWidth() const { return ClientRect().Width(); }
    void SetClientWidth(int32_t width) { SetWidth(width_ - ClientWidth() + width); }
    int32_t ClientHeight() const { return ClientRect().Height(); }
    void SetClientHeight(int32_t height) { SetHeight(height_ - ClientHeight() + height); }
    /// A point of the client area in desktop coordinates.
    TPoint ClientToScreen(TPoint point) const;
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors) { anchors_ = anchors; }

    TWinControl* Parent() const { return parent_; }
    /// Moves the control to the top of `parent`'s children, or out of any parent. A control cannot
    /// become its own parent or its descendant's child (EInvalidOperation).
    virtual void SetParent(TWinControl* parent);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    /// Visible, and so is every parent up to a form that is shown.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont* Font() const { return font_.get(); }
    /// Copies `font` into the control's own font.
    void SetFont(TFont* font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& caption) { SetText(caption); }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parentShowHint);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    /// dmAutomatic: the user drags the control by pressing the mouse on it and moving it.
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    /// Whether the control takes `source` dropped at a point of its client area: OnDragOver decides,
    /// and without one nothing is taken.
    virtual bool DragOver(TObject* source, int32_t x, int32_t y, TDragState state);
    /// `source` dropped at a point of the client area: OnDragDrop.
    virtual void DragDrop(TObject* source, int32_t x, int32_t y);
    /// A drag of this control ends: the button's release that ends it is no click.
    void EndDrag();
    /// The menu a right click pops up; cleared when that menu is freed.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    /// Delivers a message to WndProc and returns its result.
    LRESULT Perform(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
    /// Handles a message; overrides handle theirs and pass the rest on.
    virtual void WndProc(TMessage& message);

    /// Marks the control for painting.
    void Invalidate();
    /// Paints it now if it is marked.
    void Update();
    void Repaint();
    bool NeedsPaint() const { return needsPaint_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

  protected:
    virtual void Click();
    /// What the user's click does (the left button down and up on the control): Click, unless a class
    /// does more (a check box toggles).
    virtual void UserClick() { Click(); }
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
    virtual void Resize();
    /// Caption and Text changed.
    virtual void TextChanged() {}
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    /// The control's font changed, by itself or from its parent.
    virtual void FontChanged();
    virtual void ShowHintChanged();
    /// Where the client area starts inside the control (the width of a frame).
    virtual TPoint ClientOffset() const;
    void Notification(TComponent* component, TOperation operation) override;

    /// The left mouse button went down on the control and is not up yet.
    bool LeftButtonDown() const { return leftButtonDown_; }
    /// Sets Visible without its consequences: a class's initial state.
    void InitVisible(bool visible) { visible_ = visible; }

    TControlStyle controlStyle_{csClickEvents, csDoubleClicks};

  private:
    friend class TWinControl;

    void AdoptParentFont();
    void AdoptParentShowHint();
    void PopupAt(TPoint point);

    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool adoptingFont_ = false;
    std::string text_;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TDragMode dragMode_ = dmManual;
    TPopupMenu* popupMenu_ = nullptr;
    bool needsPaint_ = false;
    bool clicked_ = false;
    bool leftButtonDown_ = false;
};

/// The form a control sits on: the top of its parent chain when that is a form (a form is its own).
TCustomForm* GetParentForm(const TControl* control);

}  // namespace platform
