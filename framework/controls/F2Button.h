#pragma once
// A lookup button attached to an edit: it stands square at the edit's right and, when pressed, focuses
// the edit and asks the edit's form for the F2 lookup of it.

#include "framework/controls/GSpeedButton.h"

#include <cstdint>

namespace framework {

class TF2Button : public TGSpeedButton {
    QVR_CLASS(TF2Button, TGSpeedButton)

  public:
    /// Flat, with image 8.
    explicit TF2Button(platform::TComponent* owner);

    bool AutoAlign() const { return autoAlign_; }
    void SetAutoAlign(bool autoAlign);
    /// At most one button per control: attaching a second one shows an error and changes nothing.
    platform::TWinControl* F2Control() const { return f2Control_; }
    void SetF2Control(platform::TWinControl* control);
    uint8_t Gap() const { return gap_; }
    void SetGap(uint8_t gap);
    /// The button's own OnClick, then the lookup of F2Control when it is enabled.
    void Click() override;

  protected:
    void Notification(platform::TComponent* component, platform::TOperation operation) override;

  private:
    void Place();

    bool autoAlign_ = true;
    platform::TWinControl* f2Control_ = nullptr;
    uint8_t gap_ = 2;
};

}  // namespace framework
