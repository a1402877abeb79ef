#pragma once
// A form that records the lookup requests (WM_USER+10) its controls send it.

#include <vector>

#include "framework/controls/AttachedControls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Messages.h"

namespace framework::testing {

class TLookupForm : public platform::TForm {
  public:
    using TForm::TForm;
    void WndProc(platform::TMessage& message) override {
        if (message.Msg == kLookupMessage) lookups.push_back(platform::FindControl(message.LParam));
        TForm::WndProc(message);
    }
    std::vector<platform::TWinControl*> lookups;
};

}  // namespace framework::testing
