/*
 * Keeps a radio group's buttons in step with Items: each change to items_ runs UpdateButtons,
 * which adds or frees TGroupButton children until there is one per line, sets their captions and
 * checks, and lays them out. A user's click reaches the group through TGroupButton::Click and
 * ButtonClicked, which store the button's position as ItemIndex and fire the group's Click.
 * Buttons destroyed from outside are dropped in Notification.
 */
#include "platform/vcl/RadioGroup.h"

#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

#include <algorithm>

namespace platform {
namespace {

// ArrangeButtons places buttons these distances from the left and top edges and keeps 4 more
// pixels free at the bottom.
constexpr int32_t kTopMargin = 16;
constexpr int32_t kSideMargin = 8;

}  // namespace

QVR_PUBLISHED(TCustomGroupBox, p) {
    p.Property("Caption", CaptionType(), &TCustomGroupBox::Caption, &TCustomGroupBox::SetCaption);
}

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 105);
}

QVR_PUBLISHED(TGroupBox, p) {}

QVR_PUBLISHED(TGroupButton, p) {}

TGroupButton::TGroupButton(TCustomRadioGroup& group) : TRadioButton(&group), group_(group) {}

void TGroupButton::Click() {
    // The Alive() token is taken before the base Click and read after it, so the group hears of
    // the click only while the token still holds true.
    const auto alive = Alive();
    TRadioButton::Click();
    if (*alive) group_.ButtonClicked(this);
}

void TGroupButton::UserClick() {
    // CanModify is asked only here, so SetItemIndex still works on a group that refuses clicks.
    if (group_.CanModify()) TRadioButton::UserClick();
}

QVR_PUBLISHED(TCustomRadioGroup, p) {
    p.Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns);
    p.Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex);
    p.Object("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), items_(std::make_unique<TStringList>()) {
    items_->OnChange = [this](TObject*) { UpdateButtons(); };
}

TCustomRadioGroup::~TCustomRadioGroup() = default;

TStrings* TCustomRadioGroup::Items() const {
    return items_.get();
}

void TCustomRadioGroup::SetItems(TStrings* items) {
    if (items) items_->Assign(*items);
}

void TCustomRadioGroup::SetItemIndex(int32_t index) {
    // The upper bound is ButtonCount() - 1, so with no buttons any index becomes -1, and with 3
    // buttons 7 becomes 2.
    index = std::clamp(index, -1, ButtonCount() - 1);
    if (index == itemIndex_) return;
    if (itemIndex_ >= 0) buttons_[itemIndex_]->SetChecked(false);
    itemIndex_ = index;
    if (itemIndex_ >= 0) buttons_[itemIndex_]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int32_t columns) {
    // At least one column keeps the divisions in ArrangeButtons away from zero.
    columns = std::clamp(columns, 1, 16);
    if (columns == columns_) return;
    columns_ = columns;
    ArrangeButtons();
}

TRadioButton* TCustomRadioGroup::Buttons(int index) const {
    CheckListIndex(index, ButtonCount());
    return buttons_[index];
}

void TCustomRadioGroup::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TCustomGroupBox::SetBounds(left, top, width, height);
    ArrangeButtons();
}

void TCustomRadioGroup::Notification(TComponent* component, TOperation operation) {
    TCustomGroupBox::Notification(component, operation);
    if (operation != opRemove) return;
    const auto found = std::find(buttons_.begin(), buttons_.end(), component);
    if (found == buttons_.end()) return;
    const int index = static_cast<int>(found - buttons_.begin());
    buttons_.erase(found);
    // Keeps ItemIndex on the same button: with itemIndex_ 3 and button 1 removed it becomes 2, and
    // removing the checked button leaves none checked.
    if (itemIndex_ == index)
        itemIndex_ = -1;
    else if (itemIndex_ > index)
        --itemIndex_;
}

void TCustomRadioGroup::ButtonClicked(TGroupButton* button) {
    if (updating_) return;
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    itemIndex_ = found == buttons_.end() ? -1 : static_cast<int32_t>(found - buttons_.begin());
    Click();
}

void TCustomRadioGroup::UpdateButtons() {
    // ButtonClicked ignores clicks while this flag is raised. The shrinking loop relies on freeing
    // a button erasing it from buttons_ through Notification, since nothing else in the loop
    // shrinks the vector.
    updating_ = true;
    while (ButtonCount() > items_->Count()) Free(buttons_.back());
    while (ButtonCount() < items_->Count()) {
        auto* button = new TGroupButton(*this);
        button->SetParent(this);
        buttons_.push_back(button);
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        buttons_[i]->SetCaption(items_->Strings(i));
        buttons_[i]->SetChecked(i == itemIndex_);
    }
    if (itemIndex_ >= ButtonCount()) itemIndex_ = -1;
    updating_ = false;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    if (buttons_.empty()) return;
    // Buttons fill columns top to bottom. For example, 5 buttons in 2 columns at 185 by 105 give
    // perColumn 3, width (185 - 16) / 2 = 84 and height (105 - 20) / 3 = 28, so button 4 (column
    // 1, row 1) sits at 92, 44.
    const int32_t perColumn = (ButtonCount() + columns_ - 1) / columns_;
    const int32_t width = std::max((Width() - 2 * kSideMargin) / columns_, 0);
    const int32_t height = std::max((Height() - kTopMargin - 4) / perColumn, 0);
    for (int i = 0; i < ButtonCount(); ++i)
        buttons_[i]->SetBounds(kSideMargin + (i / perColumn) * width, kTopMargin + (i % perColumn) * height,
                               width, height);
}

QVR_PUBLISHED(TRadioGroup, p) {}

}  // namespace platform
