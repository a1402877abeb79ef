#pragma once
// The base of the framework's modal dialogs (the options dialog derives from it). A dialog belongs
// to a maintenance window: it takes over that window's broker, date style, date separator and
// caption, converts its own texts for the interface's code page, gives its controls the F2, F3 and
// F4 lookups (keys, and the messages of lookup buttons) and takes Enter as a move to the next
// control, except in memos and grids.
//
// Created for one modal use and freed by its creator; the owner should be a maintenance window
// (TfrmRadical). Owned by anything else the dialog has no broker and keeps its own caption.

#include "framework/forms/QVForm.h"

#include <cstdint>
#include <string>

namespace platform {
class TWinControl;
}

namespace framework {

class TBrokers;

class TfrmQVDialog : public TQVForm {
    QVR_CLASS(TfrmQVDialog, TQVForm)

  public:
    /// A dialog frame with a client area of 394 by 322, "宋体" -13, KeyPreview.
    explicit TfrmQVDialog(platform::TComponent* owner);

    // ---- fields, taken from the owner when created
    int32_t DateStyle = 1;
    std::string DateSeparator;
    /// The owner's broker, for service calls and messages; not owned.
    TBrokers* Broker = nullptr;

    // ---- virtual operations, in slot order
    /// The lookups of `control`; the base focuses it when it can take the focus. Derived dialogs
    /// open their lookup windows here.
    virtual void F2Lookup(uint16_t& key, platform::TWinControl* control);
    virtual void F3Lookup(uint16_t& key, platform::TWinControl* control);
    virtual void F4Lookup(uint16_t& key, platform::TWinControl* control);

  protected:
    void FormCreate(platform::TObject* sender) override;
    void FormShow(platform::TObject* sender) override;
    virtual void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    virtual void FormKeyPress(platform::TObject* sender, char& key);

    void WndProc(platform::TMessage& message) override;

  private:
    /// With a conversion in force, a combo box bound to a field shows the text part of its item.
    void ShowComboTexts();
};

}  // namespace framework
