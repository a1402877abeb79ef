#pragma once
// The shell's services against a throw-away demo installation: the demo databases in a private
// folder, served in-process at "127.0.0.1", a fresh headless UI, and Managers for the demo
// administrator QV of company ZEDuvo65 running PTCI08.

#include "host/helm/services/Manager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"

#include <memory>
#include <string>
#include <vector>

namespace server {
class Backend;
}

namespace helmtest {

class ServicesFixture : public HeadlessTest {
  protected:
    ServicesFixture();
    ~ServicesFixture() override;

    static helm::ShellLogin DemoLogin();
    /// A Manager on a connection of its own for `login` running `program`.
    platform::Variant NewManager(helm::ShellLogin login = DemoLogin(),
                                 helm::ManagerOptions options = GbOptions(), std::string program = "PTCI08",
                                 helm::JobLauncher launcher = {});
    static helm::ManagerOptions GbOptions();

    /// A late-bound call whose arguments come back in `args`.
    static platform::Variant Call(const platform::Variant& target, const char* method,
                                  std::vector<platform::Variant>& args);
    /// The service object behind a read-only property of the Manager (Com_F2Window ...).
    static platform::Variant Service(const platform::Variant& manager, const char* property);

    testsupport::TempDir dir_;
    std::shared_ptr<server::Backend> backend_;
};

/// A component of a picker the test drives; raises when the form has none of that name and class.
template <class T>
T& Find(platform::TCustomForm& form, const char* name) {
    auto* component = dynamic_cast<T*>(form.FindComponent(name));
    if (!component) throw platform::Exception(std::string("no component ") + name + " on " + form.Name());
    return *component;
}

/// Clicks a button of a picker.
inline void Click(platform::TCustomForm& form, const char* button) {
    Find<platform::TButton>(form, button).Click();
}

}  // namespace helmtest
