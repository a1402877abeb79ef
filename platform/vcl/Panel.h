/*
 * Declares the panel classes, whose alignment, bevel, width and border settings are plain stored
 * fields. Each setter only assigns, with no range check, and each getter returns the stored value.
 * TPanel adds nothing but inherits TCustomPanel's constructor, so the two differ only in their
 * class descriptors.
 */
#pragma once
// Panels, Delphi's TCustomPanel and TPanel: a container with a caption and bevels.

#include "platform/vcl/CustomControl.h"

#include <cstdint>

namespace platform {

// BevelCutType lists its identifiers in this order, so ordinals 0 to 3 read back as these names.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

const TypeInfo& BevelCutType();  ///< "TBevelCut"

class TCustomPanel : public TCustomControl {
    QVR_CLASS(TCustomPanel, TCustomControl)

  public:
    /// 185 by 41, caption centred, raised outer bevel.
    explicit TCustomPanel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel) { bevelInner_ = bevel; }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel) { bevelOuter_ = bevel; }
    int32_t BevelWidth() const { return bevelWidth_; }
    // Any int32_t is stored as given, negative values included.
    void SetBevelWidth(int32_t width) { bevelWidth_ = width; }
    int32_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int32_t width) { borderWidth_ = width; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle borderStyle) { borderStyle_ = borderStyle; }

  private:
    TAlignment alignment_ = taCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int32_t bevelWidth_ = 1;
    int32_t borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
};

class TPanel : public TCustomPanel {
    QVR_CLASS(TPanel, TCustomPanel)

  public:
    using TCustomPanel::TCustomPanel;
};

}  // namespace platform
