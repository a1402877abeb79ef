/*
 * Tracks the forms that exist and, in activation_, the shown ones ordered by when they were last
 * activated, so that when the active form is hidden or destroyed the most recent visible form
 * takes over. Forms report their life through AddForm, RemoveForm, ActivateForm and FormHidden.
 * The cursor is passed to the UI backend only when it changes.
 */
#include "platform/vcl/Screen.h"

#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/UiBackend.h"

#include <algorithm>

namespace platform {
namespace {

void Erase(std::vector<TCustomForm*>& forms, const TCustomForm* form) {
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

}  // namespace

QVR_PUBLISHED(TScreen, p) {
    p.Property("Cursor", CursorType(), &TScreen::Cursor, &TScreen::SetCursor);
}

TScreen::TScreen()
    : TComponent(nullptr),
      iconFont_(std::make_unique<TFont>()),
      hintFont_(std::make_unique<TFont>()),
      menuFont_(std::make_unique<TFont>()) {}

TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    CurrentBackend().SetCursor(cursor);
}

int32_t TScreen::Width() const {
    return CurrentBackend().ScreenSize().cx;
}

int32_t TScreen::Height() const {
    return CurrentBackend().ScreenSize().cy;
}

TCustomForm* TScreen::Forms(int index) const {
    CheckListIndex(index, FormCount());
    return forms_[index];
}

TWinControl* TScreen::ActiveControl() const {
    return activeForm_ ? activeForm_->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
    forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    Erase(forms_, form);
    Erase(activation_, form);
    // A destroyed form gets no Deactivate; the latest visible form in activation_ is activated
    // instead.
    if (activeForm_ != form) return;
    activeForm_ = nullptr;
    ActivateLatest();
}

void TScreen::ActivateForm(TCustomForm* form) {
    if (form == activeForm_) return;
    // Moves the form to the front: with activation_ B, A, activating A gives A, B.
    Erase(activation_, form);
    activation_.insert(activation_.begin(), form);
    TCustomForm* previous = activeForm_;
    // activeForm_ changes before Deactivate runs, so handlers of the old form already see the new
    // active form.
    activeForm_ = form;
    if (previous) previous->Deactivate();
    // OnDeactivate may have activated another form.
    if (activeForm_ == form) form->Activate();
}

void TScreen::FormHidden(TCustomForm* form) {
    Erase(activation_, form);
    if (activeForm_ != form) return;
    // activeForm_ is cleared first so a Deactivate handler may activate another form;
    // ActivateLatest runs only when none did.
    activeForm_ = nullptr;
    form->Deactivate();
    if (!activeForm_) ActivateLatest();
}

void TScreen::ActivateLatest() {
    const auto shown = std::find_if(activation_.begin(), activation_.end(),
                                    [](const TCustomForm* candidate) { return candidate->Visible(); });
    if (shown != activation_.end()) ActivateForm(*shown);
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

ScopedCursor::ScopedCursor(TCursor cursor) : saved_(Screen().Cursor()) {
    Screen().SetCursor(cursor);
}

ScopedCursor::~ScopedCursor() {
    Screen().SetCursor(saved_);
}

}  // namespace platform
