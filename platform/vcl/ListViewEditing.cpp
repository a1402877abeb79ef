// Editing a list view item's caption in place.

#include "platform/vcl/ListView.h"

namespace platform {

bool TListItem::EditCaption() {
    return owner_.Owner()->EditItem(this);
}

bool TCustomListView::EditItem(TListItem* item) {
    if (!item || readOnly_ || items_->IndexOf(item) < 0) return false;
    if (IsEditing()) EndEditing(false);
    bool allow = true;
    const auto alive = Alive();
    OnEditing(this, item, allow);
    if (!*alive || !allow || items_->IndexOf(item) < 0) return false;
    editing_ = item;
    editText_ = item->Caption();
    editor_.Select(editText_, 0, static_cast<int32_t>(editText_.size()));
    Invalidate();
    return true;
}

void TCustomListView::EndEditing(bool cancel) {
    TListItem* item = editing_;
    if (!item) return;
    // The edit is over before the handler runs: whatever it does (raise, start another edit) sees no
    // edit open.
    editing_ = nullptr;
    Invalidate();
    if (cancel || items_->IndexOf(item) < 0) return;
    std::string text = editText_;
    const auto alive = Alive();
    OnEdited(this, item, text);
    if (*alive && items_->IndexOf(item) >= 0) item->SetCaption(text);
}

void TCustomListView::EditingKeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
        const bool cancel = key == VK_ESCAPE;
        key = 0;
        EndEditing(cancel);
        return;
    }
    std::string text = editText_;
    if (editor_.KeyDown(text, key, shift, false)) {
        key = 0;
        if (text != editText_) editText_ = text;
        Invalidate();
    }
}

void TCustomListView::DoExit() {
    // Leaving the list takes the edited caption, as the window system's label edit does.
    if (IsEditing()) EndEditing(false);
    TWinControl::DoExit();
}

}  // namespace platform
