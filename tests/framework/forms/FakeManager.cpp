/*
 * Registers name-based properties and methods on automation objects. The Manager answers
 * DependencyVersion, GetMessage and three Com_ properties, each returning one of three service
 * objects it holds by shared pointer, so repeated reads give the same object. The validator's and
 * counter's handlers read the public fields when called, so a test may change them after
 * construction. The F2 window object has nothing registered.
 */
#include "tests/framework/forms/FakeManager.h"

namespace testshell {

using platform::Variant;

FakeManager::FakeManager()
    : AutomationObject("FakeManager"),
      validator_(std::make_shared<platform::AutomationObject>("FakeValidator")),
      counter_(std::make_shared<platform::AutomationObject>("FakeCounter")),
      f2Window_(std::make_shared<platform::AutomationObject>("FakeF2Window")) {
    RegisterProperty("DependencyVersion", [this](auto) { return dependencyVersion; });
    // Every request is logged as "kind code" before the lookup. An unknown pair yields an empty
    // string.
    RegisterMethod("GetMessage", [this](std::span<Variant> args) {
        const std::string kind = args[0].AsString();
        const std::string code = args[1].AsString();
        messageRequests.push_back(kind + " " + code);
        const auto found = messages.find({kind, code});
        return Variant(found == messages.end() ? std::string() : found->second);
    });
    RegisterProperty("Com_Validator", [this](auto) { return Variant(validator_); });
    RegisterProperty("Com_Counter", [this](auto) { return Variant(counter_); });
    RegisterProperty("Com_F2Window", [this](auto) { return Variant(f2Window_); });

    validator_->RegisterProperty(
        "BaseLimited", [](auto) { return Variant(); }, [](const Variant&, auto) {});
    // CheckValue(table, kind, database, params, out result)
    validator_->RegisterMethod("CheckValue", [this](std::span<Variant> args) {
        // Only table ADMMB with kind 06 succeeds. The answer is an eight-element array written
        // into the out argument args[4].
        if (args[0].AsString() != "ADMMB" || args[1].AsString() != "06") return Variant(false);
        args[4] = Variant::ArrayOf({programName, voucherFormatKey, "", "", "", "", "", "N"});
        return Variant(true);
    });
    // GetSysInfo(company): row 0 the names, row 1 the values.
    counter_->RegisterMethod("GetSysInfo", [this](std::span<Variant>) {
        // A 2-by-n array. With the three default parameters the bounds are rows 0..1 and columns
        // 0..2.
        Variant answer = Variant::ArrayCreate({{0, 1}, {0, static_cast<int>(sysParams.size()) - 1}});
        for (int i = 0; i < static_cast<int>(sysParams.size()); ++i) {
            answer.PutElement({0, i}, sysParams[i].first);
            answer.PutElement({1, i}, sysParams[i].second);
        }
        return answer;
    });
}

}  // namespace testshell
