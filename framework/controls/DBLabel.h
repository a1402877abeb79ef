#pragma once
// A free-standing label that attaches itself to a control: it places itself beside the control and
// can take its caption from the display label of the control's data field.

#include "platform/vcl/Label.h"

#include <cstdint>

namespace framework {

enum TPos { psTop, psLeft, psRight, psBottom };

const platform::TypeInfo& PosType();  ///< "TPos"

class TDBLabel : public platform::TLabel {
    QVR_CLASS(TDBLabel, platform::TLabel)

  public:
    /// Captioned "挂靠标签".
    explicit TDBLabel(platform::TComponent* owner);

    bool AutoAlign() const { return autoAlign_; }
    void SetAutoAlign(bool autoAlign);
    bool AutoCaption() const { return autoCaption_; }
    void SetAutoCaption(bool autoCaption);
    /// At most one TDBLabel per control: attaching a second one shows an error and changes nothing.
    platform::TWinControl* FocusControl() const { return TLabel::FocusControl(); }
    void SetFocusControl(platform::TWinControl* control);
    uint8_t Gap() const { return gap_; }
    void SetGap(uint8_t gap);
    TPos Pos() const { return pos_; }
    void SetPos(TPos pos);

  private:
    /// The caption from the control's field, then the place beside the control.
    void Follow();
    void CaptionFromField();
    void Place();

    bool autoAlign_ = true;
    bool autoCaption_ = true;
    uint8_t gap_ = 4;
    TPos pos_ = psLeft;
};

}  // namespace framework
