#pragma once
// A shell for the broker's tests: a Manager and its three service objects as automation objects that
// record every call with its arguments (as the broker sent them: wide texts) and answer through
// replaceable functions; a stub of the owning form; and a broker between the two.

#include "framework/data/Brokers.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace framework::testing {

using platform::Variant;
using namespace platform::literals;

/// The wide text the shell speaks, from a UTF-8 literal.
inline Variant Wide(std::string_view utf8) {
    return Variant(platform::Utf8ToWide(utf8));
}
/// A text the shell received, as UTF-8 (wide text decoded; anything else as its ANSI text).
inline std::string Utf8(const Variant& value) {
    return value.Type() == platform::varOleStr ? platform::WideToUtf8(value.AsWideString())
                                               : platform::AnsiToUtf8(value.ToStr());
}
/// The elements of a one-dimensional array.
inline std::vector<Variant> Elements(const Variant& array) {
    std::vector<Variant> elements;
    for (int i = array.LowBound(1); i <= array.HighBound(1); ++i) elements.push_back(array.GetElement({i}));
    return elements;
}

class FakeShell {
  public:
    using Answer = std::function<Variant(std::span<Variant> args)>;

    struct Call {
        std::string member;  ///< "Object.Member"
        std::vector<Variant> args;
    };

    FakeShell() {
        manager = std::make_shared<platform::AutomationObject>("Manager");
        validator = std::make_shared<platform::AutomationObject>("Validator");
        f2Window = std::make_shared<platform::AutomationObject>("F2Window");
        counter = std::make_shared<platform::AutomationObject>("Counter");

        manager->RegisterMethod("GetMessage", Recorded("Manager.GetMessage", [this](std::span<Variant> args) {
                                    const auto found = messages.find(Utf8(args[0]) + ":" + Utf8(args[1]));
                                    return found == messages.end() ? Wide("") : Wide(found->second);
                                }));
        manager->RegisterMethod("ExecWork", Recorded("Manager.ExecWork", Forward(execWork)));
        const std::pair<const char*, std::shared_ptr<platform::AutomationObject>*> services[] = {
            {"Com_Validator", &validator}, {"Com_F2Window", &f2Window}, {"Com_Counter", &counter}};
        for (const auto& [name, object] : services)
            manager->RegisterProperty(name, [this, member = std::string(name), object](std::span<Variant>) {
                fetched.push_back(member);
                if (failServices) throw platform::EOleError("The shell lost its services");
                return Variant(*object);
            });

        validator->RegisterProperty(
            "BaseLimited",
            [this](std::span<Variant>) { return baseLimited.empty() ? Variant() : baseLimited.back(); },
            [this](const Variant& value, std::span<Variant>) { baseLimited.push_back(value); });
        validator->RegisterMethod("CheckValue", Recorded("Validator.CheckValue", Forward(checkValue)));
        validator->RegisterMethod("QueryData", Recorded("Validator.QueryData", Forward(queryData)));
        validator->RegisterMethod("QueryMaxSeq", Recorded("Validator.QueryMaxSeq", Forward(queryMaxSeq)));

        counter->RegisterMethod("GETCOUNTER", Recorded("Counter.GETCOUNTER", Forward(getCounter)));
        counter->RegisterMethod("GetSysInfo", Recorded("Counter.GetSysInfo", Forward(getSysInfo)));

        f2Window->RegisterMethod("F2GetData", Recorded("F2Window.F2GetData", Forward(f2GetData)));
        f2Window->RegisterMethod("GetPhrase2", Recorded("F2Window.GetPhrase2", Forward(getPhrase2)));
        f2Window->RegisterMethod("GetCalcValue", Recorded("F2Window.GetCalcValue", Forward(getCalcValue)));
        f2Window->RegisterMethod("ShowCharaters", Recorded("F2Window.ShowCharaters", Forward(showCharaters)));
    }

    /// The arguments of every call of a member ("Validator.CheckValue"), in order, as the callee saw
    /// them when it was called.
    std::vector<std::vector<Variant>> CallsOf(std::string_view member) const {
        std::vector<std::vector<Variant>> found;
        for (const Call& call : calls)
            if (call.member == member) found.push_back(call.args);
        return found;
    }
    /// The members called, in order.
    std::vector<std::string> Members() const {
        std::vector<std::string> members;
        for (const Call& call : calls) members.push_back(call.member);
        return members;
    }

    std::shared_ptr<platform::AutomationObject> manager, validator, f2Window, counter;
    std::vector<Call> calls;
    /// The catalogue: "kind:code" -> UTF-8 text.
    std::map<std::string, std::string> messages;
    /// The service objects read from the Manager, in order.
    std::vector<std::string> fetched;
    /// Reading a service object raises.
    bool failServices = false;
    /// Every BaseLimited written to the validator.
    std::vector<Variant> baseLimited;

    // The answers; unset ones answer unassigned.
    Answer checkValue, queryData, queryMaxSeq, getCounter, getSysInfo, f2GetData, getPhrase2, getCalcValue,
        showCharaters, execWork;

  private:
    platform::AutomationObject::Method Recorded(std::string member,
                                                platform::AutomationObject::Method method) {
        return [this, member = std::move(member), method = std::move(method)](std::span<Variant> args) {
            calls.push_back({member, std::vector<Variant>(args.begin(), args.end())});
            return method(args);
        };
    }
    static platform::AutomationObject::Method Forward(Answer& answer) {
        return [&answer](std::span<Variant> args) { return answer ? answer(args) : Variant(); };
    }
};

/// The owning form as the broker sees it.
class StubHost : public TBrokerHost {
  public:
    platform::HWND BrokerWindowHandle() override { return handle; }
    std::string BrokerCaption() const override { return caption; }
    uint8_t UIConvert() const override { return uiConvert; }
    std::string UICodePage() const override { return uiCodePage; }
    std::string SystemCodePage() const override { return systemCodePage; }
    /// Marks what passed, so that tests see the conversion was asked for.
    std::string DesignToScreen(const std::string& text) const override { return "<" + text + ">"; }
    bool HasRight(int element) const override { return rights.contains(element); }
    TLookupMode LookupMode() const override { return lookupMode; }
    void SetLookupParams(const Variant& params) override { lookupParams = params; }
    Variant LookupResult() const override { return lookupResult; }
    void AfterShowMsg() override { ++afterMessages; }

    platform::HWND handle = 4711;
    std::string caption = "交易对象分类"_gb;
    uint8_t uiConvert = 0;
    std::string uiCodePage = "936";
    std::string systemCodePage = "936";
    std::set<int> rights;
    TLookupMode lookupMode = TLookupMode::Normal;
    Variant lookupParams;
    Variant lookupResult;
    int afterMessages = 0;
};

/// A broker owned by a component, on a stub form, with the identity of a started job; the shell's
/// Manager is handed over by Connect.
class BrokerTest : public HeadlessTest {
  protected:
    BrokerTest() : broker_(platform::Create<TBrokers>(&owner_, &host_)) {
        broker_->ProgramID = "PTCI08";
        broker_->UserID = "QV";
        broker_->CompanyID = "ZEDuvo65";
        broker_->CompanyDB = "DEMO";
    }

    /// Hands over the Manager and fetches the services.
    bool Connect() {
        broker_->Manager = Variant(shell_.manager);
        return broker_->InitServices();
    }
    /// The last dialog shown.
    const platform::MessageDialog& LastDialog() {
        if (ui().Dialogs().empty()) throw std::logic_error("no dialog was shown");
        return ui().Dialogs().back().dialog;
    }

    /// A GB system unless a test says otherwise.
    testsupport::ScopedEnv gbSystem_{"QVR_ACP", "936"};
    testsupport::TestInstallation install_;
    FakeShell shell_;
    StubHost host_;
    platform::TComponent owner_{nullptr};
    TBrokers* broker_;
};

}  // namespace framework::testing
