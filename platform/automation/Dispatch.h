#pragma once
// Late-bound automation: objects whose methods and properties are called by name at run time, with
// arguments passed by reference so that a callee can write results back into them.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Variant.h"

namespace platform {

/// An automation object. Member names are matched without regard to case.
class Dispatch : public std::enable_shared_from_this<Dispatch> {
  public:
    virtual ~Dispatch() = default;

    /// The class name, for diagnostics.
    virtual std::string ClassName() const = 0;
    /// Calls a method; the callee may write back into `args`.
    virtual Variant Invoke(std::string_view name, std::span<Variant> args) = 0;
    /// Reads a property, indexed when `index` is not empty (as in Cells(row, column)).
    virtual Variant GetProperty(std::string_view name, std::span<Variant> index = {}) = 0;
    virtual void PutProperty(std::string_view name, const Variant& value, std::span<Variant> index = {}) = 0;
};

/// What every automation object raises for a member it does not have: EOleError "Method 'Name' not
/// supported by automation object" (`kind` "Method" or "Property").
[[noreturn]] void RaiseMemberNotSupported(std::string_view kind, std::string_view name);
/// Whether `name` is `member` when case is ignored (member names are ASCII).
bool SameMemberName(std::string_view name, std::string_view member);
/// Whether a member name given by a caller is `member`, ignoring case as late binding does.
inline bool IsMember(std::string_view name, std::string_view member) {
    // An object asks for its members one after the other, for every call: names of another length, or
    // with a character that differs in more than case (bit 0x20), are told apart here at once, and a
    // name spelled as declared matches here.
    if (name.size() != member.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] != member[i]) return (name[i] ^ member[i]) == 0x20 && SameMemberName(name, member);
    return true;
}

/// A dispatch whose members are registered by name. As in a late-bound call, a method can be read as
/// a property and a readable property can be invoked as a method, the arguments serving as index.
/// Unknown members and writes to read-only properties raise EOleError.
class AutomationObject : public Dispatch {
  public:
    using Method = std::function<Variant(std::span<Variant> args)>;
    using Getter = std::function<Variant(std::span<Variant> index)>;
    using Setter = std::function<void(const Variant& value, std::span<Variant> index)>;

    explicit AutomationObject(std::string className) : className_(std::move(className)) {}

    std::string ClassName() const override { return className_; }
    Variant Invoke(std::string_view name, std::span<Variant> args) override;
    Variant GetProperty(std::string_view name, std::span<Variant> index = {}) override;
    void PutProperty(std::string_view name, const Variant& value, std::span<Variant> index = {}) override;

    /// Registers (or replaces) a method.
    void RegisterMethod(std::string_view name, Method method);
    /// Registers (or replaces) a property; without a setter it is read-only.
    void RegisterProperty(std::string_view name, Getter getter, Setter setter = {});

  private:
    struct Member {
        Method method;
        Getter getter;
        Setter setter;
    };

    const Member* Find(std::string_view name) const;

    std::string className_;
    std::unordered_map<std::string, Member> members_;  // by lower-case name
};

// ---- call sites: late-bound use of a variant that holds an automation object. A variant without
// one raises EVariantError ("Invalid variant operation ...") naming the member.

/// Calls a method, writing by-reference results back into `args`.
Variant OleCall(const Variant& target, std::string_view method, std::vector<Variant>& args);
/// Calls a method whose arguments need not come back.
Variant OleCall(const Variant& target, std::string_view method, std::initializer_list<Variant> args = {});
/// Reads a property, optionally indexed.
Variant OleGet(const Variant& target, std::string_view property, std::initializer_list<Variant> index = {});
/// Writes a property, optionally indexed (sheet.Cells(row, column) := value).
void OleSet(const Variant& target, std::string_view property, const Variant& value,
            std::initializer_list<Variant> index = {});

}  // namespace platform
