#pragma once
// The calculator window: the expression to calculate, starting from the caller's text, with its
// value (or why it has none) shown as the user types. OK (Enter) takes the value when there is one;
// Cancel (Esc) takes nothing. Component names: edExpression, lblValue, btnOK, btnCancel.

#include "host/helm/services/PickerForm.h"

#include <optional>
#include <string>

namespace platform {
class TEdit;
class TLabel;
}  // namespace platform

namespace helm {

class TfrmCalculator : public TfrmPicker {
    QVR_CLASS(TfrmCalculator, TfrmPicker)

  public:
    TfrmCalculator(platform::TComponent* owner, const ShellLanguage& language, const std::string& expression);

    platform::TEdit* edExpression;
    platform::TLabel* lblValue;

    /// The expression's value as a number field takes it; nullopt when it has none.
    std::optional<std::string> Value() const;

  protected:
    bool HasPick() const override { return Value().has_value(); }

  private:
    void ShowValue();

    const ShellLanguage& language_;
};

/// Shows the window modally; the value the user took, nullopt when they cancelled.
std::optional<std::string> CalculateInWindow(const ShellLanguage& language, const std::string& expression);

}  // namespace helm
