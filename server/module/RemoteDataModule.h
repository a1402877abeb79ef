#pragma once
// The remote data module "VERAR01I.Class1": one per client connection. After a successful Connect
// it serves the providers pvdMain (the program's main table), pvdConSave (the user's saved query
// schemes) and pvdColor (colour rows of the main table), the module's own calls and the shell's
// service calls. Every call but Connect is refused until Connect accepted the client.

#include "platform/automation/Dispatch.h"
#include "server/module/Session.h"

#include <memory>
#include <optional>
#include <string>

namespace server {

class Backend;
class ColorProvider;
class MainProvider;
class Provider;
class SchemeProvider;

class RemoteDataModule final : public platform::AutomationObject {
  public:
    static constexpr const char* kProgId = "VERAR01I.Class1";

    /// One for a client of this process; `boundTo` binds the module of a network connection to
    /// the user who logged in (Session).
    explicit RemoteDataModule(std::shared_ptr<Backend> backend,
                              std::optional<NetworkUser> boundTo = std::nullopt);
    ~RemoteDataModule() override;

    /// Whether the session ended for good (Session::CheckAccess): the connection should close.
    bool SessionEnded() const;

  private:
    void RegisterProviderCalls();
    void RegisterModuleCalls();
    void RegisterSchemeCalls();
    platform::Variant Connect(const platform::Variant& arguments);
    platform::Variant UserPrograms(const std::string& user, const std::string& company);
    std::string CompanyDatabase(const std::string& user, const std::string& company);
    /// The provider of that name; ERequestRefused for an unknown one.
    Provider& FindProvider(const platform::Variant& name);
    MainProvider& Main();

    Session session_;
    std::unique_ptr<MainProvider> main_;
    std::unique_ptr<SchemeProvider> schemes_;
    std::unique_ptr<ColorProvider> colors_;
};

}  // namespace server
