#pragma once
// The remote data module "VERAR01I.Class1": one per client connection. After a successful Connect
// it serves the providers pvdMain (the program's main table), pvdConSave (the user's saved query
// schemes) and pvdColor (colour rows of the main table), the module's own calls and the shell's
// service calls. Every call but Connect is refused until Connect accepted the client.

#include "platform/automation/Dispatch.h"
#include "server/module/Session.h"

#include <memory>

namespace server {

class Backend;
class ColorProvider;
class MainProvider;
class Provider;
class SchemeProvider;

class RemoteDataModule final : public platform::AutomationObject {
  public:
    static constexpr const char* kProgId = "VERAR01I.Class1";

    explicit RemoteDataModule(std::shared_ptr<Backend> backend);
    ~RemoteDataModule() override;

  private:
    void RegisterProviderCalls();
    void RegisterModuleCalls();
    void RegisterSchemeCalls();
    platform::Variant Connect(const platform::Variant& arguments);
    /// The provider of that name; ERequestRefused for an unknown one.
    Provider& FindProvider(const platform::Variant& name);
    MainProvider& Main();

    Session session_;
    std::unique_ptr<MainProvider> main_;
    std::unique_ptr<SchemeProvider> schemes_;
    std::unique_ptr<ColorProvider> colors_;
};

}  // namespace server
