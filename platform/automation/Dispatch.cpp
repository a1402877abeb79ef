/*
 * Implements AutomationObject's member table and the late-bound call sites. Members share one map
 * keyed by lower-case name, so lookups ignore case and one name may hold both a method and a
 * property. OleCall, OleGet and OleSet first require an object in the variant, then forward to its
 * Invoke, GetProperty or PutProperty.
 */
#include "platform/automation/Dispatch.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace platform {

namespace {

[[noreturn, gnu::noinline]] void RaiseNoObject(const Variant& target, std::string_view member) {
    throw EVariantError("Invalid variant operation: '" + std::string(member) + "' on a variant of type (" +
                        VarTypeAsText(target.Type()) + ") that holds no automation object");
}

// The object a late-bound call goes to; the shared pointer keeps it alive for the whole call. Made for
// every call: the message of a failure is put together elsewhere, so this stays small.
DispatchPtr TargetOf(const Variant& target, std::string_view member) {
    if (!target.IsDispatch()) RaiseNoObject(target, member);
    return target.AsDispatch();
}

}  // namespace

void RaiseMemberNotSupported(std::string_view kind, std::string_view name) {
    throw EOleError(std::string(kind) + " '" + std::string(name) + "' not supported by automation object");
}

// Lengths must match. Two bytes then match when they are equal, or when setting bit 0x20 makes
// them equal and gives a letter a to z: 'A' matches 'a', but '@' and '`', which also differ only
// in 0x20, do not.
bool SameMemberName(std::string_view name, std::string_view member) {
    if (name.size() != member.size()) return false;
    return std::equal(name.begin(), name.end(), member.begin(), [](char a, char b) {
        const char lower = static_cast<char>(a | 0x20);
        return a == b || (lower == (b | 0x20) && lower >= 'a' && lower <= 'z');
    });
}

// Registration stores keys through the same AnsiLowerCase, so any spelling of a registered name
// finds it.
const AutomationObject::Member* AutomationObject::Find(std::string_view name) const {
    const auto found = members_.find(AnsiLowerCase(name));
    return found == members_.end() ? nullptr : &found->second;
}

// A method wins over a getter of the same name. RaiseMemberNotSupported never returns, so no value
// is needed after it.
Variant AutomationObject::Invoke(std::string_view name, std::span<Variant> args) {
    const Member* member = Find(name);
    if (member && member->method) return member->method(args);
    if (member && member->getter) return member->getter(args);
    RaiseMemberNotSupported("Method", name);
}

// This mirrors Invoke: the getter wins, and a method may be read, with the index as its arguments.
Variant AutomationObject::GetProperty(std::string_view name, std::span<Variant> index) {
    const Member* member = Find(name);
    if (member && member->getter) return member->getter(index);
    if (member && member->method) return member->method(index);
    RaiseMemberNotSupported("Property", name);
}

// A name with only a method, or with nothing, is reported as unsupported. A property registered
// without a setter raises read-only instead.
void AutomationObject::PutProperty(std::string_view name, const Variant& value, std::span<Variant> index) {
    const Member* member = Find(name);
    if (!member || !member->getter) RaiseMemberNotSupported("Property", name);
    if (!member->setter) throw EOleError("Property '" + std::string(name) + "' is read-only");
    member->setter(value, index);
}

// operator[] keeps any getter and setter already under the name, so a method and a property can
// share it.
void AutomationObject::RegisterMethod(std::string_view name, Method method) {
    members_[AnsiLowerCase(name)].method = std::move(method);
}

// Both are replaced together, so registering again without a setter makes a writable property
// read-only.
void AutomationObject::RegisterProperty(std::string_view name, Getter getter, Setter setter) {
    Member& member = members_[AnsiLowerCase(name)];
    member.getter = std::move(getter);
    member.setter = std::move(setter);
}

// The span covers the caller's vector, so values the callee writes back reach the caller.
Variant OleCall(const Variant& target, std::string_view method, std::vector<Variant>& args) {
    return TargetOf(target, method)->Invoke(method, args);
}

namespace {

// The arguments of a call as the callee may change them: copies, on the stack for the usual few
// (a late-bound call is made for every cell an export writes). Only the copies made are constructed.
class ArgumentCopies {
  public:
    // Up to kOnStack arguments are copied into stack_. count_ rises only after each copy succeeds,
    // so a throwing copy destroys just those already built. Five or more go to heap_ and leave
    // count_ at zero, so DestroyCopies then does nothing.
    explicit ArgumentCopies(std::initializer_list<Variant> args) {
        if (args.size() <= kOnStack) {
            auto* copies = reinterpret_cast<Variant*>(stack_);
            try {
                for (const Variant& arg : args) {
                    new (copies + count_) Variant(arg);
                    ++count_;
                }
            } catch (...) {
                DestroyCopies();
                throw;
            }
            span_ = std::span<Variant>(copies, count_);
        } else {
            heap_.assign(args.begin(), args.end());
            span_ = heap_;
        }
    }
    ~ArgumentCopies() { DestroyCopies(); }
    ArgumentCopies(const ArgumentCopies&) = delete;
    ArgumentCopies& operator=(const ArgumentCopies&) = delete;

    std::span<Variant> Span() { return span_; }

  private:
    void DestroyCopies() {
        auto* copies = reinterpret_cast<Variant*>(stack_);
        for (size_t i = 0; i < count_; ++i) copies[i].~Variant();
    }

    static constexpr size_t kOnStack = 4;
    alignas(Variant) std::byte stack_[kOnStack * sizeof(Variant)];
    size_t count_ = 0;
    std::vector<Variant> heap_;
    std::span<Variant> span_;
};

}  // namespace

// An initializer_list's elements are const. The callee writes into the copies, and those writes
// are lost when the copies are destroyed.
Variant OleCall(const Variant& target, std::string_view method, std::initializer_list<Variant> args) {
    ArgumentCopies copies(args);
    return TargetOf(target, method)->Invoke(method, copies.Span());
}

Variant OleGet(const Variant& target, std::string_view property, std::initializer_list<Variant> index) {
    ArgumentCopies copies(index);
    return TargetOf(target, property)->GetProperty(property, copies.Span());
}

void OleSet(const Variant& target, std::string_view property, const Variant& value,
            std::initializer_list<Variant> index) {
    ArgumentCopies copies(index);
    TargetOf(target, property)->PutProperty(property, value, copies.Span());
}

}  // namespace platform
