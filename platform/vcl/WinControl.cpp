/*
 * Implements windowed controls: containers that parent child controls, free them when destroyed,
 * keep a tab-order list of their windowed children, lay children out by Align and Anchors, and
 * route keyboard messages. Children join through InsertControl and leave through RemoveControl,
 * which keep controls_ and tabList_ in step and realign when an aligned child comes or goes. A
 * change of client size moves anchored children first, then realigns. Keys arrive as CN_KEYDOWN,
 * which checks menu shortcuts and dialog keys, and then as WM_KEYDOWN, WM_CHAR and WM_KEYUP. Each
 * of these three goes to the parent form first when that form has KeyPreview.
 */
#include "platform/vcl/WinControl.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedFlag.h"

#include <algorithm>

namespace platform {
namespace {

// Aligned children of one kind, in the order they stack: by their position towards the edge they
// dock to, z-order breaking ties.
std::vector<TControl*> AlignedChildren(const std::vector<TControl*>& controls, TAlign align) {
    std::vector<TControl*> children;
    // Hidden children take no space in the layout.
    for (TControl* control : controls)
        if (control->Visible() && control->Align() == align) children.push_back(control);
    // The sort is stable, so children in the same position keep their controls_ order: two alTop
    // children both at Top 0 stack in insertion order.
    std::stable_sort(children.begin(), children.end(), [align](const TControl* a, const TControl* b) {
        switch (align) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                // Bottom-aligned children stack upwards from the edge, so the child with the
                // lowest bottom edge comes first.
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
        }
    });
    return children;
}

// Maps a key to the DLGC_ flag a control sets in DialogCodes to keep that key. 0 means the key is
// never a dialog key.
uint32_t DialogKeyMask(uint16_t key) {
    switch (key) {
        case VK_TAB:
            return DLGC_WANTTAB;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return DLGC_WANTARROWS;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL:
            return DLGC_WANTALLKEYS;
        default:
            return 0;
    }
}

}  // namespace

QVR_PUBLISHED(TWinControl, p) {
    // TabOrder is published with an explicit type; the other property takes its type from the
    // member.
    p.Property("TabOrder", TabOrderType(), &TWinControl::TabOrder, &TWinControl::SetTabOrder);
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
    p.Event("OnEnter", &TWinControl::OnEnter);
    p.Event("OnExit", &TWinControl::OnExit);
    p.Event("OnKeyDown", &TWinControl::OnKeyDown);
    p.Event("OnKeyPress", &TWinControl::OnKeyPress);
    p.Event("OnKeyUp", &TWinControl::OnKeyUp);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Leaving the parent first takes this control out of the parent's lists and focus before its
    // children go.
    if (Parent()) SetParent(nullptr);
    // Children are freed last to first. parent_ is cleared first, so a windowed child's destructor
    // sees no parent and skips SetParent.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        controls_.pop_back();
        child->parent_ = nullptr;
        Free(child);
    }
    tabList_.clear();
    // A handle exists only if Handle() was called at some point.
    if (handle_) Application().ReleaseWindowHandle(handle_);
}

TControl* TWinControl::Controls(int index) const {
    CheckListIndex(index, ControlCount());
    return controls_[index];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // A control counts as containing itself; the walk follows Parent up to the top.
    for (; control; control = control->Parent())
        if (control == this) return true;
    return false;
}

void TWinControl::Broadcast(TMessage& message) {
    // Iterates over a copy because a handler may remove children; children removed meanwhile are
    // skipped.
    const std::vector<TControl*> children = controls_;
    for (TControl* child : children) {
        if (std::find(controls_.begin(), controls_.end(), child) == controls_.end()) continue;
        child->WndProc(message);
        // The first child to set a nonzero Result ends the broadcast.
        if (message.Result != 0) return;
    }
}

HWND TWinControl::Handle() {
    // The handle is allocated lazily on first use and kept until destruction.
    if (!handle_) handle_ = Application().AllocateWindowHandle(*this);
    return handle_;
}

int32_t TWinControl::TabOrder() const {
    // Returns -1 without a parent; otherwise the control's index in the parent's tabList_.
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    return static_cast<int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int32_t tabOrder) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    const int32_t current = TabOrder();
    // Requests out of range are clamped: with 3 windowed siblings, 7 becomes 2 and -1 becomes 0.
    tabOrder = std::clamp(tabOrder, 0, static_cast<int32_t>(list.size()) - 1);
    if (tabOrder == current) return;
    // Erasing and then inserting shifts the siblings between the old and new positions by one.
    list.erase(list.begin() + current);
    list.insert(list.begin() + tabOrder, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    // Depth-first: each child is followed by its own subtree, so a panel's contents come right
    // after the panel.
    for (TWinControl* control : tabList_) {
        list.push_back(control);
        control->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    int start = static_cast<int>(std::find(list.begin(), list.end(), current) - list.begin());
    // When current is not in the list, for example nullptr, start is placed so that the first step
    // lands on list[0] going forward or on list[count - 1] going backward.
    if (start == count) start = goForward ? count - 1 : 0;
    int i = start;
    do {
        // Steps wrap around and each entry is tried once; current itself is tried last.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[i];
        if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
            (!checkParent || candidate->Parent() == this))
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // With the tab-stop check the whole subtree is searched; without it, only direct children
    // qualify.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    // Falls back to any focusable control when none has TabStop.
    if (!first) first = FindNextControl(nullptr, true, false, false);
    if (first) form->SetActiveControl(first);
}

bool TWinControl::CanFocus() const {
    const TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    // Checks up to but not including the form, so a form passes this test itself.
    for (const TControl* control = this; control != form; control = control->Parent())
        if (!control->Visible() || !control->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    const TCustomForm* form = GetParentForm(this);
    // Being the form's ActiveControl is not enough; the form must also be active.
    return form && form->Active() && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    form->FocusControl(this);
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    const TRect before = ClientRect();
    TControl::SetBounds(left, top, width, height);
    const TRect after = ClientRect();
    // Only a change of client size re-lays children; a pure move leaves them alone.
    if (after.Width() == before.Width() && after.Height() == before.Height()) return;
    FollowAnchors(after.Width() - before.Width(), after.Height() - before.Height());
    Realign();
}

void TWinControl::Realign() {
    // Aligning calls the children's SetBounds, which can lead back here. The flag, reset when the
    // scope ends, turns that nested call into a no-op.
    if (aligning_) return;
    ScopedFlag aligning(aligning_);
    TRect rect = ClientRect();
    AlignControls(rect);
}

void TWinControl::AlignControls(TRect& rect) {
    // Order matters: top and bottom children take the full width, left and right children take the
    // remaining height, and alClient fills what is left.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* child : AlignedChildren(controls_, align)) {
            // Sizes clamp at zero when children overfill: a client 100 high with two alTop
            // children 60 high each leaves an alLeft child height 0.
            const int32_t width = std::max(rect.Width(), 0);
            const int32_t height = std::max(rect.Height(), 0);
            switch (align) {
                case alTop:
                    child->SetBounds(rect.Left, rect.Top, width, child->Height());
                    rect.Top += child->Height();
                    break;
                case alBottom:
                    child->SetBounds(rect.Left, rect.Bottom - child->Height(), width, child->Height());
                    rect.Bottom -= child->Height();
                    break;
                case alLeft:
                    child->SetBounds(rect.Left, rect.Top, child->Width(), height);
                    rect.Left += child->Width();
                    break;
                case alRight:
                    child->SetBounds(rect.Right - child->Width(), rect.Top, child->Width(), height);
                    rect.Right -= child->Width();
                    break;
                default:
                    child->SetBounds(rect.Left, rect.Top, width, height);
                    break;
            }
        }
    }
}

void TWinControl::WndProc(TMessage& message) {
    // Shift state is decoded for every message, but only key-down and key-up use it.
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    switch (message.Msg) {
        case CN_KEYDOWN:
            // Result 1 tells the sender the key was taken, so no WM_KEYDOWN follows.
            message.Result = OfferKey(static_cast<uint16_t>(message.WParam), message.LParam) ? 1 : 0;
            return;
        case WM_KEYDOWN: {
            uint16_t key = static_cast<uint16_t>(message.WParam);
            DoKeyDown(key, shift);
            return;
        }
        case WM_CHAR: {
            char key = static_cast<char>(message.WParam);
            DoKeyPress(key);
            return;
        }
        case WM_KEYUP: {
            uint16_t key = static_cast<uint16_t>(message.WParam);
            DoKeyUp(key, shift);
            return;
        }
        case CM_ENTER:
            DoEnter();
            return;
        case CM_EXIT:
            DoExit();
            return;
        case CM_DIALOGKEY:
            // A dialog key is offered to the children in turn until one sets Result.
            Broadcast(message);
            return;
        default:
            TControl::WndProc(message);
    }
}

void TWinControl::DoEnter() {
    OnEnter(this);
}

void TWinControl::DoExit() {
    OnExit(this);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    OnKeyPress(this, key);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    OnKeyUp(this, key, shift);
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    // The press before a double click took the focus already; the double click's own press must not
    // take it back from a window the double click opened.
    if (button == mbLeft && !shift.Contains(ssDouble) && tabStop_ && !Focused() && CanFocus()) SetFocus();
    // SetFocus may run handlers that free this control, so the base handling runs only if the
    // control still exists.
    if (*alive) TControl::MouseDown(button, shift, x, y);
}

void TWinControl::VisibleChanged() {
    // Loses focus while hidden. It passes false, where RemoveControl passes true for a child
    // leaving its parent.
    if (!Visible() && Parent()) RemoveFocus(false);
    TControl::VisibleChanged();
}

void TWinControl::EnabledChanged() {
    // A disabled control also gives up focus.
    if (!Enabled() && Parent()) RemoveFocus(false);
    TControl::EnabledChanged();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // The new font is pushed to each direct child.
    for (TControl* child : controls_) child->AdoptParentFont();
}

void TWinControl::ShowHintChanged() {
    for (TControl* child : controls_) child->AdoptParentShowHint();
}

void TWinControl::RemoveFocus(bool removing) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, removing);
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    // Every child goes into controls_; windowed children also join the end of the tab order.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) tabList_.push_back(windowed);
    control->parent_ = this;
    control->AdoptParentFont();
    control->AdoptParentShowHint();
    // Only an aligned child changes the layout of its siblings.
    if (control->Align() != alNone) Realign();
    Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
    const auto found = std::find_if(tabList_.begin(), tabList_.end(),
                                    [control](const TWinControl* child) { return child == control; });
    if (found != tabList_.end()) {
        TWinControl* windowed = *found;
        // Focus is taken from the windowed child while it is still in this parent, before it
        // leaves the lists.
        windowed->RemoveFocus(true);
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), windowed), tabList_.end());
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    if (control->Align() != alNone) Realign();
    Invalidate();
}

void TWinControl::FollowAnchors(int32_t dx, int32_t dy) {
    for (TControl* child : controls_) {
        // Aligned children are skipped because Realign places them.
        if (child->Align() != alNone) continue;
        const TAnchors anchors = child->Anchors();
        int32_t left = child->Left();
        int32_t top = child->Top();
        int32_t width = child->Width();
        int32_t height = child->Height();
        // With akRight and akLeft the width grows by dx; with akRight alone the control moves by
        // dx. A client 50 wider moves an akRight button 50 to the right but stretches an
        // akLeft+akRight edit by 50.
        if (anchors.Contains(akRight)) (anchors.Contains(akLeft) ? width : left) += dx;
        // The same rule applies vertically with akTop and akBottom.
        if (anchors.Contains(akBottom)) (anchors.Contains(akTop) ? height : top) += dy;
        child->SetBounds(left, top, width, height);
    }
}

bool TWinControl::DoKeyDown(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    TCustomForm* form = GetParentForm(this);
    // With KeyPreview the form handles the key first, and if its handler zeroes the key the
    // control never sees it. The check form != this keeps a form from previewing its own keys.
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(key, shift)) return true;
    // The preview handler may free this control; a freed control counts as handled.
    if (!*alive) return true;
    KeyDown(key, shift);
    // True when a handler set the key to 0 to swallow it.
    return key == 0;
}

bool TWinControl::DoKeyPress(char& key) {
    const auto alive = Alive();
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(key)) return true;
    if (!*alive) return true;
    KeyPress(key);
    return key == 0;
}

bool TWinControl::DoKeyUp(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(key, shift)) return true;
    if (!*alive) return true;
    KeyUp(key, shift);
    return key == 0;
}

bool TWinControl::IsMenuKey(uint16_t key, TShiftState shift) {
    // Pop-up menus of this control and every ancestor are checked for the shortcut before the
    // form's own shortcuts.
    for (TControl* control = this; control; control = control->Parent())
        if (control->PopupMenu() && control->PopupMenu()->IsShortCut(key, shift)) return true;
    TCustomForm* form = GetParentForm(this);
    return form && form->IsShortCut(key, shift);
}

bool TWinControl::OfferKey(uint16_t key, LPARAM keyData) {
    if (IsMenuKey(key, KeyDataToShiftState(keyData))) return true;
    const uint32_t mask = DialogKeyMask(key);
    // A key that is no dialog key, or one the control claims through DialogCodes, stays with the
    // control.
    if (mask == 0 || (DialogCodes() & mask) != 0) return false;
    TCustomForm* form = GetParentForm(this);
    // Without a parent form, the key is not taken.
    return form && form->Perform(CM_DIALOGKEY, key, keyData) != 0;
}

}  // namespace platform
