#pragma once
// The common-phrase picker: the user's and the company's phrases in a list, OK / Cancel. Component
// names: lbPhrase, btnOK, btnCancel.

#include "host/helm/services/PickerForm.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class TListBox;
}

namespace helm {

class TfrmPhrase : public TfrmPicker {
    QVR_CLASS(TfrmPhrase, TfrmPicker)

  public:
    /// Lists `phrases` (as the window shows them), selecting the one equal to `current`.
    TfrmPhrase(platform::TComponent* owner, const ShellLanguage& language,
               const std::vector<std::string>& phrases, const std::string& current);

    platform::TListBox* lbPhrase;

  protected:
    bool HasPick() const override;
};

/// Shows the picker modally; the index of the phrase picked, nullopt when the user cancelled.
std::optional<size_t> PickPhrase(const ShellLanguage& language, const std::vector<std::string>& phrases,
                                 const std::string& current);

}  // namespace helm
