/*
 * Builds the Com_Validator automation object. Each validation method is forwarded to the server
 * with a fixed count of by-reference arguments, and BaseLimited is kept only on this side.
 */
#include "host/helm/services/Validator.h"

#include "host/helm/services/ServerConnection.h"
#include "host/helm/services/ServiceCalls_p.h"

namespace helm {

using platform::Variant;

namespace {

// The validation calls and how many arguments each passes by reference.
struct ValidationCall {
    const char* method;
    size_t arguments;
};

// Forward sends exactly this many arguments: a caller passing fewer gets EOleError, and extra ones
// are not sent.
constexpr ValidationCall kCalls[] = {{"CheckValue", 5}, {"QueryData", 5}, {"QueryMaxSeq", 7}};

}  // namespace

std::shared_ptr<platform::AutomationObject> CreateValidator(std::shared_ptr<ServerConnection> server) {
    auto validator = std::make_shared<platform::AutomationObject>("HelmWorkCenter.Validator");
    // Shared by the getter and setter lambdas, so both see one value for as long as the object
    // lives.
    auto baseLimited = std::make_shared<Variant>();
    validator->RegisterProperty(
        "BaseLimited", [baseLimited](std::span<Variant>) { return *baseLimited; },
        [baseLimited](const Variant& value, std::span<Variant>) { *baseLimited = value; });
    for (const ValidationCall& call : kCalls)
        validator->RegisterMethod(call.method, [server, call](std::span<Variant> args) {
            return Forward(*server, call.method, args, call.arguments);
        });
    return validator;
}

}  // namespace helm
