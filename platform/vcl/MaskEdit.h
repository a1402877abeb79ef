#pragma once
// Edits with an edit mask, Delphi's TCustomMaskEdit. The model keeps the mask for the view and for
// code that formats by it; it does not enforce it on typing.

#include "platform/vcl/Edit.h"

#include <string>

namespace platform {

class TCustomMaskEdit : public TCustomEdit {
    QVR_CLASS(TCustomMaskEdit, TCustomEdit)

  public:
    using TCustomEdit::TCustomEdit;

    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask) { editMask_ = mask; }

  private:
    std::string editMask_;
};

}  // namespace platform
