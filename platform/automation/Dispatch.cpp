#include "platform/automation/Dispatch.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The object a late-bound call goes to; the shared pointer keeps it alive for the whole call.
DispatchPtr TargetOf(const Variant& target, std::string_view member) {
    if (!target.IsDispatch())
        throw EVariantError("Invalid variant operation: '" + std::string(member) +
                            "' on a variant of type (" + VarTypeAsText(target.Type()) +
                            ") that holds no automation object");
    return target.AsDispatch();
}

}  // namespace

void RaiseMemberNotSupported(std::string_view kind, std::string_view name) {
    throw EOleError(std::string(kind) + " '" + std::string(name) + "' not supported by automation object");
}

bool IsMember(std::string_view name, std::string_view member) {
    return name.size() == member.size() &&
           std::equal(name.begin(), name.end(), member.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

const AutomationObject::Member* AutomationObject::Find(std::string_view name) const {
    const auto found = members_.find(AnsiLowerCase(name));
    return found == members_.end() ? nullptr : &found->second;
}

Variant AutomationObject::Invoke(std::string_view name, std::span<Variant> args) {
    const Member* member = Find(name);
    if (member && member->method) return member->method(args);
    if (member && member->getter) return member->getter(args);
    RaiseMemberNotSupported("Method", name);
}

Variant AutomationObject::GetProperty(std::string_view name, std::span<Variant> index) {
    const Member* member = Find(name);
    if (member && member->getter) return member->getter(index);
    if (member && member->method) return member->method(index);
    RaiseMemberNotSupported("Property", name);
}

void AutomationObject::PutProperty(std::string_view name, const Variant& value, std::span<Variant> index) {
    const Member* member = Find(name);
    if (!member || !member->getter) RaiseMemberNotSupported("Property", name);
    if (!member->setter) throw EOleError("Property '" + std::string(name) + "' is read-only");
    member->setter(value, index);
}

void AutomationObject::RegisterMethod(std::string_view name, Method method) {
    members_[AnsiLowerCase(name)].method = std::move(method);
}

void AutomationObject::RegisterProperty(std::string_view name, Getter getter, Setter setter) {
    Member& member = members_[AnsiLowerCase(name)];
    member.getter = std::move(getter);
    member.setter = std::move(setter);
}

Variant OleCall(const Variant& target, std::string_view method, std::vector<Variant>& args) {
    return TargetOf(target, method)->Invoke(method, args);
}

Variant OleCall(const Variant& target, std::string_view method, std::initializer_list<Variant> args) {
    std::vector<Variant> copies(args);
    return OleCall(target, method, copies);
}

Variant OleGet(const Variant& target, std::string_view property, std::initializer_list<Variant> index) {
    std::vector<Variant> copies(index);
    return TargetOf(target, property)->GetProperty(property, copies);
}

void OleSet(const Variant& target, std::string_view property, const Variant& value,
            std::initializer_list<Variant> index) {
    std::vector<Variant> copies(index);
    TargetOf(target, property)->PutProperty(property, value, copies);
}

}  // namespace platform
