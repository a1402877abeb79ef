#pragma once
// Finds what a script names. A bare name is looked up among the components of the top form (the active
// form, else the form shown last), then of the job's form; "Form.Component" names a component of the
// form called Form. Components owned by owned components (the datasets of a form's data module) count
// as the form's.

#include <string_view>

namespace platform {
class TComponent;
class TCustomForm;
class TDataSet;
}  // namespace platform

namespace helm::script {

class ComponentFinder {
  public:
    /// `jobForm` may be nullptr.
    explicit ComponentFinder(platform::TCustomForm* jobForm) : jobForm_(jobForm) {}

    /// The active form, else the visible form shown last; nullptr when no form shows.
    static platform::TCustomForm* TopForm();

    /// nullptr when nothing has that name.
    platform::TComponent* Find(std::string_view name) const;
    /// The longest leading part of a dotted path that names a component ("frmX.edCode.Font.Name" gives
    /// edCode and the rest "Font.Name"); nullptr when none does.
    platform::TComponent* FindPrefix(std::string_view path, std::string_view& rest) const;
    /// The named dataset, or without a name: cdsMain of the job's form (else of the top form), else the
    /// first dataset of that form.
    platform::TDataSet* FindDataSet(std::string_view name) const;

  private:
    platform::TCustomForm* jobForm_;
};

/// The component of that name owned by `owner` or, depth first, by its owned components.
platform::TComponent* FindOwnedComponent(const platform::TComponent& owner, std::string_view name);

}  // namespace helm::script
