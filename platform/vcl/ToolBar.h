#pragma once
// Tool bars, Delphi's TToolBar and TToolButton. A tool bar's buttons are its TToolButton children in the
// order they joined; a joining button goes to the right of the others and takes the bar's button size
// (separators and dividers keep their own width, 8 pixels at first).
//
// A user's click on a check-style button toggles Down (a Grouped one releases the others of its group,
// and stays down unless AllowAllUp), then fires OnClick; a click on a drop-down button's arrow (its
// right 12 pixels) pops up its DropdownMenu instead. Separators take no clicks.

#include "platform/vcl/CustomControl.h"

#include <cstdint>

namespace platform {

class TCustomImageList;
class TPopupMenu;
class TToolButton;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;

const TypeInfo& ToolButtonStyleType();  ///< "TToolButtonStyle"
const TypeInfo& EdgeBordersType();      ///< "TEdgeBorders"

class TToolBar : public TWinControl {
    QVR_CLASS(TToolBar, TWinControl)

  public:
    /// Aligned to the top, 29 pixels high, 23 by 22 buttons.
    explicit TToolBar(TComponent* owner);

    int ButtonCount() const;
    /// EListError for a bad index.
    TToolButton* Buttons(int index) const;
    /// The button images; cleared when the list is freed.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    int32_t ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int32_t width);
    int32_t ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int32_t height);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat) { flat_ = flat; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool wrapable) { wrapable_ = wrapable; }
    TEdgeBorders EdgeBorders() const { return edgeBorders_; }
    void SetEdgeBorders(TEdgeBorders edgeBorders) { edgeBorders_ = edgeBorders; }
    int32_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int32_t borderWidth) { borderWidth_ = borderWidth; }

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TToolButton;

    /// Places a joining button right of the others.
    void PlaceButton(TToolButton& button);
    void SizeButtons();

    TCustomImageList* images_ = nullptr;
    int32_t buttonWidth_ = 23;
    int32_t buttonHeight_ = 22;
    bool flat_ = false;
    bool autoSize_ = false;
    bool wrapable_ = true;
    TEdgeBorders edgeBorders_{ebTop};
    int32_t borderWidth_ = 0;
};

class TToolButton : public TGraphicControl {
    QVR_CLASS(TToolButton, TGraphicControl)

  public:
    explicit TToolButton(TComponent* owner);

    void SetParent(TWinControl* parent) override;
    TToolButtonStyle Style() const { return style_; }
    /// Separators and dividers become 8 pixels wide.
    void SetStyle(TToolButtonStyle style);
    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t imageIndex) { imageIndex_ = imageIndex; }
    /// The menu of a drop-down button; cleared when it is freed.
    TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu* menu);
    bool Down() const { return down_; }
    /// Pressing a Grouped check button releases the others of its group.
    void SetDown(bool down);
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool grouped) { grouped_ = grouped; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allowAllUp) { allowAllUp_ = allowAllUp; }
    /// Position among the bar's buttons; -1 outside a tool bar.
    int Index() const;

    /// Fires OnClick.
    using TGraphicControl::Click;
    /// Pops up the DropdownMenu below the button; false when there is none.
    bool CheckMenuDropdown();

  protected:
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void UserClick() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TToolBar* ToolBar() const;
    /// The check buttons of this one's group beside it.
    void ReleaseGroup();

    TToolButtonStyle style_ = tbsButton;
    int32_t imageIndex_ = -1;
    TPopupMenu* dropdownMenu_ = nullptr;
    bool down_ = false;
    bool grouped_ = false;
    bool allowAllUp_ = false;
    bool arrowPressed_ = false;
};

}  // namespace platform
