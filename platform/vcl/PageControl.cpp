/*
 * Implements tab and page controls. A sheet's pageControl_ and the control's pages_ list point at
 * each other; SetParent, InsertPage, RemovePage and both destructors keep the two sides in step.
 * ChangeActivePage is the one place that swaps page visibility and moves focus. SetActivePage
 * calls it directly, while ChangeByUser wraps it between OnChanging and OnChange. AlignControls
 * gives every page the DisplayRect.
 */
#include "platform/vcl/PageControl.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

// Frame width in pixels around the page area.
constexpr int32_t kFrame = 4;

}  // namespace

QVR_PUBLISHED(TCustomTabControl, p) {
    p.Property("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight);
    p.Property("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth);
    p.Event("OnChange", &TCustomTabControl::OnChange);
    p.Event("OnChanging", &TCustomTabControl::OnChanging);
}

TCustomTabControl::TCustomTabControl(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

void TCustomTabControl::SetTabHeight(int32_t tabHeight) {
    // Negative heights become 0. Realign refits the pages to the new DisplayRect.
    tabHeight_ = std::max(tabHeight, 0);
    Realign();
}

TRect TCustomTabControl::DisplayRect() const {
    const TRect client = ClientRect();
    // For a client rect of 0,0,289,193 and 20-pixel tabs this gives 4,24,285,189. The max calls
    // keep Right at least Left and Bottom at least Top when the client is smaller than the frame.
    return {kFrame, tabHeight_ + kFrame, std::max(client.Right - kFrame, kFrame),
            std::max(client.Bottom - kFrame, tabHeight_ + kFrame)};
}

bool TCustomTabControl::CanChange() {
    // Starts as true; an OnChanging handler vetoes by setting it false.
    bool allowChange = true;
    OnChanging(this, allowChange);
    return allowChange;
}

void TCustomTabControl::Change() {
    OnChange(this);
}

QVR_PUBLISHED(TTabSheet, p) {
    p.Property("Caption", CaptionType(), &TTabSheet::Caption, &TTabSheet::SetCaption);
    p.Property("ImageIndex", ImageIndexType(), &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex);
    p.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex);
    p.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible);
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    InitVisible(false);
}

TTabSheet::~TTabSheet() {
    // Unlinks the sheet so its page control holds no pointer to it and can choose another active
    // page.
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    SetParent(pageControl);
}

void TTabSheet::SetParent(TWinControl* parent) {
    auto* pageControl = dynamic_cast<TPageControl*>(parent);
    // The sheet leaves the old control before being reparented and joins the new one afterwards.
    // The inequality tests stop a sheet reparented to its own page control from being removed or
    // inserted twice.
    if (pageControl_ && pageControl_ != pageControl) pageControl_->RemovePage(this);
    TWinControl::SetParent(parent);
    if (pageControl && pageControl_ != pageControl) pageControl->InsertPage(this);
}

int32_t TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int32_t>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int32_t index) {
    if (!pageControl_) return;
    auto& pages = pageControl_->pages_;
    // The clamp uses the full size, then the page is erased and reinserted. With A,B,C, moving A
    // to index 5 clamps to 2: erasing gives B,C and inserting gives B,C,A.
    index = std::clamp(index, 0, static_cast<int32_t>(pages.size()) - 1);
    pages.erase(pages.begin() + PageIndex());
    pages.insert(pages.begin() + index, this);
}

void TTabSheet::SetTabVisible(bool tabVisible) {
    if (tabVisible == tabVisible_) return;
    tabVisible_ = tabVisible;
    // Only hiding the tab of the active page changes the page. The replacement is found among the
    // other visible tabs, and there is no active page when none remains.
    if (tabVisible || !pageControl_ || pageControl_->activePage_ != this) return;
    TTabSheet* next = pageControl_->FindNextPage(this, true, true);
    pageControl_->SetActivePage(next != this ? next : nullptr);
}

int32_t TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int32_t index = 0;
    // Counts only the visible tabs before this one: with A shown, B hidden and C shown, C's
    // TabIndex is 1.
    for (const TTabSheet* page : pageControl_->pages_) {
        if (page == this) return index;
        if (page->tabVisible_) ++index;
    }
    return -1;
}

QVR_PUBLISHED(TPageControl, p) {
    p.Object("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
}

TPageControl::~TPageControl() {
    // Clears the back pointers so the sheets' destructors and SetParent no longer call into this
    // control.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    CheckListIndex(index, PageCount());
    return pages_[index];
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) return;
    ChangeActivePage(page);
}

int32_t TPageControl::ActivePageIndex() const {
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int32_t index) {
    // An index outside the pages deactivates every page.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    if (pages_.empty()) return nullptr;
    const int count = PageCount();
    // A current page not in the list (nullptr included) gives start = count. Start is then moved
    // so the first step lands on the first page going forward, or the last page going backward.
    // The loop checks each other page once and current last: with three pages and current at 1
    // going forward, it checks 2, 0, 1.
    int start = static_cast<int>(std::find(pages_.begin(), pages_.end(), current) - pages_.begin());
    if (start == count) start = goForward ? count - 1 : 0;
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        if (!checkTabVisible || pages_[i]->tabVisible_) return pages_[i];
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
    TTabSheet* page = FindNextPage(activePage_, goForward, checkTabVisible);
    // Wrapping around can return the active page itself; skipping it means OnChanging is not asked
    // for a change that changes nothing.
    if (page && page != activePage_) ChangeByUser(page);
}

bool TPageControl::ClickTab(TTabSheet* page) {
    if (!page || page->pageControl_ != this || !page->tabVisible_ || !Showing() || !Enabled()) return false;
    // Clicking the active tab succeeds without firing either event.
    return page == activePage_ || ChangeByUser(page);
}

void TPageControl::AlignControls(TRect& rect) {
    const TRect display = DisplayRect();
    for (TTabSheet* page : pages_)
        page->SetBounds(display.Left, display.Top, display.Width(), display.Height());
    TCustomTabControl::AlignControls(rect);
}

void TPageControl::KeyDown(uint16_t& key, TShiftState shift) {
    // KeyDown handlers may free the control, so the Alive token is checked before touching
    // members. Only unmodified Left and Right switch pages, and Right goes forward.
    const auto alive = Alive();
    TCustomTabControl::KeyDown(key, shift);
    if (!*alive) return;
    if ((key == VK_LEFT || key == VK_RIGHT) && shift.Empty()) SelectNextPage(key == VK_RIGHT);
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->pageControl_ = this;
    Realign();
    // The first page to join while none is active becomes active.
    if (!activePage_) ChangeActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
    // The next page is found before erasing, because FindNextPage locates the search start by the
    // page's position in pages_.
    TTabSheet* next = FindNextPage(page, true, true);
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    if (page != activePage_) return;
    // Cleared first so ChangeActivePage neither hides the departing page nor treats it as the page
    // being left.
    activePage_ = nullptr;
    ChangeActivePage(next != page ? next : nullptr);
}

void TPageControl::ChangeActivePage(TTabSheet* page) {
    if (page == activePage_) return;
    TCustomForm* form = GetParentForm(this);
    if (form && activePage_ && activePage_->ContainsControl(form->ActiveControl())) {
        // The focus leaves the old page first; an OnExit that keeps it there keeps the page too.
        form->SetActiveControl(activePage_->CanFocus() ? activePage_ : nullptr);
        if (form->ActiveControl() != activePage_ && form->ActiveControl()) return;
    }
    TTabSheet* previous = activePage_;
    if (page) {
        page->SetVisible(true);
        // If the focus rested on the old page sheet, it moves to the new page, or to the page
        // control when the new page cannot take it.
        if (form && previous && form->ActiveControl() == previous)
            form->SetActiveControl(page->CanFocus() ? static_cast<TWinControl*>(page) : this);
    }
    activePage_ = page;
    if (previous) previous->SetVisible(false);
    // When the new page holds the focus, the focus moves on to the page's first control.
    if (form && page && form->ActiveControl() == page) page->SelectFirst();
}

bool TPageControl::ChangeByUser(TTabSheet* page) {
    const auto alive = Alive();
    // OnChanging may free the control. After a veto or destruction nothing changes and the result
    // is false. Change runs only while the control is still alive, and the result is true even if
    // it was freed during the change.
    if (!CanChange() || !*alive) return false;
    ChangeActivePage(page);
    if (*alive) Change();
    return true;
}

}  // namespace platform
