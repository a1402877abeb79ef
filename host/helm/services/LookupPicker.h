#pragma once
// The lookup window (F2): the code/name rows of a master table in a list, a filter above it seeded
// with what the user typed, OK / Cancel. Component names: edFilter, lbLookup, btnOK, btnCancel.

#include "host/helm/services/PickerForm.h"
#include "platform/core/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class TEdit;
class TListBox;
}  // namespace platform

namespace helm {

/// The rows (an array of row arrays, code first) whose code or name contains the filter (wide text).
using LookupSource = std::function<platform::Variant(const platform::Variant& filter)>;

class TfrmLookup : public TfrmPicker {
    QVR_CLASS(TfrmLookup, TfrmPicker)

  public:
    /// Lists the rows of `filter` (as the window shows it).
    TfrmLookup(platform::TComponent* owner, const ShellLanguage& language, const std::string& caption,
               const std::string& filter, LookupSource source);

    platform::TEdit* edFilter;
    platform::TListBox* lbLookup;

    /// The row picked in the list (an array, code first); Empty when none is.
    platform::Variant Picked() const;

  protected:
    bool HasPick() const override;

  private:
    /// Asks the source for the rows of the filter and selects the first.
    void Reload();

    const ShellLanguage& language_;
    LookupSource source_;
    std::vector<platform::Variant> rows_;
};

/// Shows the lookup window modally with the filter `filter` (as the window shows it); the picked row
/// or Empty when the user cancelled.
platform::Variant PickLookupRow(const ShellLanguage& language, const std::string& caption,
                                const std::string& filter, LookupSource source);

}  // namespace helm
