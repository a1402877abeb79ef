// Showing, hiding, closing and freeing forms, and the modal loop.

#include "platform/vcl/Form.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UiBackend.h"

#include <exception>

namespace platform {
namespace {

// Invalidates the control and, recursively, every control inside it.
void InvalidateAll(TControl& control) {
    control.Invalidate();
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < windowed->ControlCount(); ++i) InvalidateAll(*windowed->Controls(i));
}

// Runs an event handler; its exception is kept to be raised again once the caller's state is whole.
template <class Handler>
std::exception_ptr Guarded(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace

void TCustomForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (visible)
        ShowWindow();
    else
        HideWindow();
}

void TCustomForm::ShowWindow() {
    // The form is marked visible and placed before OnShow, so the handler sees it shown at its
    // final bounds.
    InitVisible(true);
    PlaceOnShow();
    const auto alive = Alive();
    const std::exception_ptr failure = Guarded([this] { OnShow(this); });
    // OnShow may have closed the form again.
    if (*alive && Visible()) {
        shownToBackend_ = true;
        CurrentBackend().FormShown(*this, modal_);
        InvalidateAll(*this);
        Screen().ActivateForm(this);
    }
    // The handler's failure is raised only after the backend and the Screen have recorded the
    // form, so a failing OnShow does not leave a visible form unregistered.
    if (failure) std::rethrow_exception(failure);
}

void TCustomForm::HideWindow() {
    InitVisible(false);
    const auto alive = Alive();
    const std::exception_ptr failure = Guarded([this] { OnHide(this); });
    if (*alive && !Visible()) {
        // shownToBackend_ pairs each FormHidden with an earlier FormShown. A form hidden again
        // inside OnShow never reached the backend, so it is not reported as hidden.
        if (shownToBackend_) {
            shownToBackend_ = false;
            CurrentBackend().FormHidden(*this);
        }
        Screen().FormHidden(this);
    }
    if (failure) std::rethrow_exception(failure);
}

void TCustomForm::PlaceOnShow() {
    const TCustomForm* around = nullptr;
    // Only the centring positions move the form, and screen and desktop centring both use the
    // Screen's size. A missing main form, or an owner that is not a form, also falls back to the
    // Screen.
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            break;
        case poMainFormCenter:
            around = Application().MainForm();
            break;
        case poOwnerFormCenter:
            around = dynamic_cast<const TCustomForm*>(Owner());
            break;
        default:
            return;
    }
    // A form centred on itself is centred on the Screen instead.
    if (around == this) around = nullptr;
    const TRect area = around ? around->BoundsRect() : Bounds(0, 0, Screen().Width(), Screen().Height());
    // A 320 by 240 form on a 1024 by 768 screen goes to (1024 - 320) / 2 = 352 and (768 - 240) / 2
    // = 264.
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(),
              Height());
}

void TCustomForm::Show() {
    SetVisible(true);
    if (Visible()) Screen().ActivateForm(this);
}

TModalResult TCustomForm::ShowModal() {
    // modal_ is set before ShowWindow, so the backend is told the form is shown modally.
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    modal_ = true;
    // Reset before showing, so that a close asked for while the form shows is not lost.
    modalResult_ = mrNone;
    try {
        ShowWindow();
        for (;;) {
            // A terminating application ends the loop with mrCancel, without asking the form.
            if (Application().Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
            if (modalResult_ != mrNone) break;
            // Handlers run from here, such as a button with a ModalResult or Close, set
            // modalResult_ to end the loop.
            Application().HandleMessage(*this);
        }
    } catch (...) {
        // Any failure hides the form and clears modal_ before it propagates, so ShowModal can be
        // called on the form again.
        if (Visible()) HideWindow();
        modal_ = false;
        throw;
    }
    const TModalResult result = modalResult_;
    HideWindow();
    modal_ = false;
    // A Release asked for during the loop is posted only now, after the form is hidden and no
    // longer modal.
    if (releasePending_) {
        releasePending_ = false;
        PostMessage(Handle(), CM_RELEASE, 0, 0);
    }
    return result;
}

void TCustomForm::CloseModal() {
    // Only caNone refuses the close; caHide, caMinimize and caFree all keep modalResult_ and so
    // end the loop.
    TCloseAction action = caNone;
    try {
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
    } catch (const std::exception&) {
        // A close handler that fails refuses the close, as one answering "no" does; the form stays
        // with whatever the user had in it, and the failure is handled as in any other event.
        action = caNone;
        // Only std::exception is caught here; anything else leaves ShowModal through its
        // catch-all.
        Application().HandleException(std::current_exception());
    }
    if (action == caNone)
        modalResult_ = mrNone;
    else if (action == caFree)
        Release();
}

void TCustomForm::Close() {
    // A modal form only sets mrCancel here; the modal loop then asks CloseQuery and OnClose
    // through CloseModal.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Closing the main form ends the application whatever action was chosen, unless it was caNone.
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
        case caHide:
            Hide();
            break;
        case caMinimize:
            windowState_ = wsMinimized;
            break;
        default:
            // caFree lands here.
            Release();
            break;
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Release() {
    // Release is deferred until ShowModal returns, when the form is modal.
    if (modal_)
        releasePending_ = true;
    else
        PostMessage(Handle(), CM_RELEASE, 0, 0);
}

}  // namespace platform
