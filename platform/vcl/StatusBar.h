#pragma once
// Status bars, Delphi's TStatusBar with its panels (TStatusPanels of TStatusPanel). The panels are a
// collection published as Panels, so a path such as Panels.Items_1.Text reaches a panel's text. With
// SimplePanel the bar shows SimpleText instead of its panels.

#include "platform/vcl/Collection.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TStatusBar;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusPanel : public TCollectionItem {
    QVR_CLASS(TStatusPanel, TCollectionItem)

  public:
    using TCollectionItem::TCollectionItem;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    /// 50 pixels at first.
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel bevel);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle style);
    void Assign(const TPersistent& source) override;

  private:
    std::string text_;
    int32_t width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
    TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
    QVR_CLASS(TStatusPanels, TCollection)

  public:
    explicit TStatusPanels(TStatusBar* bar);

    /// EListError for a bad index.
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }

  protected:
    /// The bar repaints.
    void Update(TCollectionItem* item) override;

  private:
    TStatusBar* bar_;
};

class TStatusBar : public TWinControl {
    QVR_CLASS(TStatusBar, TWinControl)

  public:
    /// Aligned to the bottom, 19 pixels high, with a size grip.
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    TStatusPanels* Panels() const { return panels_.get(); }
    /// Copies the panels of `panels`.
    void SetPanels(TStatusPanels* panels);
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool simplePanel);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool sizeGrip) { sizeGrip_ = sizeGrip; }

  private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
};

}  // namespace platform
