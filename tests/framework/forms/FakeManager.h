#pragma once
// A stand-in for the shell's Manager and its service objects, answering from fields a test sets:
// DependencyVersion, GetMessage from `messages`, the program information (CheckValue "ADMMB"/"06") and
// the system parameters (GetSysInfo). Every other service call fails as an unknown member would.

#include "platform/automation/Dispatch.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testshell {

class FakeManager : public platform::AutomationObject {
  public:
    static std::shared_ptr<FakeManager> Create() { return std::make_shared<FakeManager>(); }
    FakeManager();

    platform::Variant dependencyVersion = 8000;
    std::string programName = "PARTNER CLASSES";
    std::string voucherFormatKey;
    std::vector<std::pair<std::string, std::string>> sysParams = {
        {"QVR002", "DEMO"}, {"SYS001", "3"}, {"SYS002", "/"}};
    /// Texts by kind and code: {"E", "000038"}.
    std::map<std::pair<std::string, std::string>, std::string> messages;
    /// "kind code" of every GetMessage call.
    std::vector<std::string> messageRequests;

  private:
    std::shared_ptr<platform::AutomationObject> validator_;
    std::shared_ptr<platform::AutomationObject> counter_;
    std::shared_ptr<platform::AutomationObject> f2Window_;
};

}  // namespace testshell
