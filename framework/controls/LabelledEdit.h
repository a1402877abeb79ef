#pragma once
// The caption label that the field editors of the maintenance forms own: a label named "EditLabel"
// beside the editor, which follows its place, parent, Enabled and Visible. LabelledEdit<Base> adds it
// to any windowed control class.

#include "platform/vcl/Label.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <string>

namespace framework {

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

const platform::TypeInfo& LabelPositionType();  ///< "TLabelPosition"

/// Where a label of `labelSize` stands beside a control of `bounds`, `spacing` pixels away.
platform::TPoint LabelPlace(const platform::TRect& bounds, platform::TSize labelSize, TLabelPosition position,
                            int32_t spacing);

template <class Base>
class LabelledEdit : public Base {
  public:
    /// Creates the label on the left, 4 pixels away.
    explicit LabelledEdit(platform::TComponent* owner) : Base(owner), label_(new platform::TLabel(this)) {
        label_->SetName("EditLabel");
        label_->SetFocusControl(this);
        label_->FreeNotification(this);
    }

    /// The label; nullptr once it was freed.
    platform::TLabel* EditLabel() const { return label_; }
    /// The label's text; empty without a label.
    std::string Caption() const { return label_ ? label_->Caption() : std::string(); }
    void SetCaption(const std::string& caption) {
        if (!label_) return;
        label_->SetCaption(caption);
        PlaceLabel();
    }
    TLabelPosition LabelPosition() const { return labelPosition_; }
    /// Without a label nothing happens, the value included.
    void SetLabelPosition(TLabelPosition position) {
        if (!label_) return;
        labelPosition_ = position;
        PlaceLabel();
    }
    int32_t LabelSpacing() const { return labelSpacing_; }
    /// Negative spacings are ignored.
    void SetLabelSpacing(int32_t spacing) {
        if (spacing < 0) return;
        labelSpacing_ = spacing;
        PlaceLabel();
    }

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override {
        Base::SetBounds(left, top, width, height);
        PlaceAttachments();
    }
    void SetParent(platform::TWinControl* parent) override {
        Base::SetParent(parent);
        ShareParent(parent);
    }

  protected:
    /// Puts the label (and what a class adds) beside the control.
    virtual void PlaceAttachments() { PlaceLabel(); }
    virtual void ShareParent(platform::TWinControl* parent) {
        if (label_) label_->SetParent(parent);
    }
    /// Passes Enabled and Visible on.
    virtual void ShareState() {
        if (!label_) return;
        label_->SetEnabled(this->Enabled());
        label_->SetVisible(this->Visible());
    }
    void VisibleChanged() override {
        Base::VisibleChanged();
        ShareState();
    }
    void EnabledChanged() override {
        Base::EnabledChanged();
        ShareState();
    }
    void Notification(platform::TComponent* component, platform::TOperation operation) override {
        Base::Notification(component, operation);
        if (operation == platform::opRemove && component == label_) label_ = nullptr;
    }
    /// The design-time caption of a newly bound field: its display label.
    void CaptionFromField(const std::string& displayLabel) {
        if (this->ComponentState().Contains(platform::csDesigning) && label_) SetCaption(displayLabel);
    }

  private:
    void PlaceLabel() {
        if (!label_) return;
        const platform::TPoint place = LabelPlace(this->BoundsRect(), {label_->Width(), label_->Height()},
                                                  labelPosition_, labelSpacing_);
        label_->SetBounds(place.X, place.Y, label_->Width(), label_->Height());
    }

    platform::TLabel* label_;
    TLabelPosition labelPosition_ = lpLeft;
    int32_t labelSpacing_ = 4;
};

}  // namespace framework
