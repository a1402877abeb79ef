#pragma once
// Page controls, Delphi's TCustomTabControl, TPageControl and TTabSheet. The pages are tab sheets that
// joined the page control (SetPageControl, or SetParent to it); only the active page is visible, so
// the controls on the other pages take no focus. The first page to join becomes active when none is.
//
// Setting ActivePage is the program's doing and fires nothing. The user's way (ClickTab, the arrow keys
// on the focused page control, SelectNextPage) asks OnChanging, which may veto, then changes the page
// and fires OnChange. When the focus is on the page being left it moves to the new page's first control.
// Hiding the active page's tab activates the page of the tab that takes its place.

#include "platform/vcl/Event.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <vector>

namespace platform {

class TPageControl;

/// procedure (Sender; var AllowChange: Boolean)
using TTabChangingEvent = Event<"TTabChangingEvent", TObject*, bool&>;

class TCustomTabControl : public TWinControl {
    QVR_CLASS(TCustomTabControl, TWinControl)

  public:
    /// 289 by 193, a tab stop, 20 pixel tabs.
    explicit TCustomTabControl(TComponent* owner);

    int32_t TabHeight() const { return tabHeight_; }
    void SetTabHeight(int32_t tabHeight);
    int32_t TabWidth() const { return tabWidth_; }
    void SetTabWidth(int32_t tabWidth) { tabWidth_ = tabWidth; }
    /// Where the pages go: inside the frame, below the tabs.
    TRect DisplayRect() const;

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

  protected:
    /// Asks OnChanging.
    virtual bool CanChange();
    virtual void Change();
    uint32_t DialogCodes() const override { return DLGC_WANTARROWS; }

  private:
    int32_t tabHeight_ = 20;
    int32_t tabWidth_ = 0;
};

class TTabSheet : public TWinControl {
    QVR_CLASS(TTabSheet, TWinControl)

  public:
    /// Hidden until it is the active page.
    explicit TTabSheet(TComponent* owner);
    /// Leaves its page control.
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* pageControl);
    void SetParent(TWinControl* parent) override;
    /// Position among the pages; -1 outside a page control. Setting it moves the page (clamped).
    int32_t PageIndex() const;
    void SetPageIndex(int32_t index);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool tabVisible);
    /// Position among the visible tabs; -1 when its tab is hidden or it is no page.
    int32_t TabIndex() const;
    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t imageIndex) { imageIndex_ = imageIndex; }

  private:
    friend class TPageControl;

    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int32_t imageIndex_ = 0;
};

class TPageControl : public TCustomTabControl {
    QVR_CLASS(TPageControl, TCustomTabControl)

  public:
    using TCustomTabControl::TCustomTabControl;
    /// Its pages stay (they are children and go with them) but are no pages any more.
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// EListError for a bad index.
    TTabSheet* Pages(int index) const;
    /// The visible page; nullptr when there is none. A sheet of another page control is ignored.
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    /// -1 without an active page; an index outside the pages means none.
    int32_t ActivePageIndex() const;
    void SetActivePageIndex(int32_t index);

    /// The page after (or before) `current`, wrapping around; with `checkTabVisible` only pages whose
    /// tab shows. nullptr when there is none.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    /// The user's way to the next page (see above).
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    /// What a click on a page's tab does: false when the tab cannot be clicked or OnChanging vetoed.
    bool ClickTab(TTabSheet* page);

  protected:
    void AlignControls(TRect& rect) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;

  private:
    friend class TTabSheet;

    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void ChangeActivePage(TTabSheet* page);
    bool ChangeByUser(TTabSheet* page);

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

}  // namespace platform
