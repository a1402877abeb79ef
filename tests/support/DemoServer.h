#pragma once
// A demo installation for one test: made in a temporary folder, its registry file in force, and its
// application server's objects registered in this process, as the shell has them for the client
// address 127.0.0.1. Tests write rows and settings behind the client's back through it.
//
// The installation is made by CreateDemoInstallation, which the test program takes from
// DemoByLibrary.cpp (the administrator's tool linked in) or DemoByProgram.cpp (the built qvtool
// run, for programs that must not link the framework).

#include "platform/automation/Dispatch.h"
#include "platform/core/Variant.h"
#include "server/storage/Query.h"
#include "tests/support/TestEnv.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {
class Backend;
}

namespace testsupport {

/// The demo company, which keeps its rows in the database of the same name.
inline constexpr const char* kDemoCompany = "ZEDuvo65";

/// Makes the demo installation in `folder`; false with the reason in `error`.
bool CreateDemoInstallation(const std::string& folder, std::string& error);

/// The least a job needs of a shell, without the shell: a Manager (DependencyVersion 8000,
/// GetMessage, Com_Validator, Com_Counter, an empty Com_F2Window) whose services answer from a
/// connection of its own to the in-process demo server, logged in as `user` running PTCI08. Tests add
/// members they want to watch.
std::shared_ptr<platform::AutomationObject> MakeServerShell(const std::string& user = "QV");

class DemoServer {
  public:
    explicit DemoServer(const std::string& folder);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    const std::string& Folder() const { return folder_; }
    server::Backend& Backend() const { return *backend_; }

    /// Runs one write statement on the company or the system database, in a transaction of its own.
    void ExecuteCompany(const std::string& sql, const std::vector<platform::Variant>& parameters = {}) const;
    void ExecuteSystem(const std::string& sql, const std::vector<platform::Variant>& parameters = {}) const;
    std::vector<server::Row> QueryCompany(const std::string& sql,
                                          const std::vector<platform::Variant>& parameters = {}) const;
    /// Sets a system parameter of the demo company; nullopt removes it.
    void SetSysParam(const std::string& name, const std::optional<std::string>& value) const;

  private:
    std::string folder_;
    std::unique_ptr<ScopedEnv> registry_;
    std::shared_ptr<server::Backend> backend_;
};

}  // namespace testsupport
