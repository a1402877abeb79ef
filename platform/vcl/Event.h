#pragma once
// Typed events: `TNotifyEvent OnClick;` holds a method reference and calls it with its arguments.
// Calling an unassigned event does nothing. An event is a TMethod, so it is saved, compared and
// restored as one; assigning a TMethod whose handler takes other arguments raises EInvalidOperation.

#include "platform/core/Exceptions.h"
#include "platform/vcl/Method.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

class TObject;

/// An event type: its Delphi type name (as the property system reports it) and its arguments
/// (references for Delphi's var parameters).
template <ClassNameLiteral TypeName, class... Args>
class Event : public TMethod {
  public:
    static constexpr std::string_view kTypeName = TypeName.text;

    Event() = default;
    /// A nameless handler: `OnClick = [](TObject*) { ... };`
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_base_of_v<TMethod, std::decay_t<F>>)
        Event(F&& handler)
        : TMethod(Bind<Args...>(nullptr, {}, std::function<void(Args...)>(std::forward<F>(handler)))) {}
    /// A handler bound to an object under a name.
    template <class F>
    Event(const void* object, std::string name, F&& handler)
        : TMethod(Bind<Args...>(object, std::move(name),
                                std::function<void(Args...)>(std::forward<F>(handler)))) {}

    Event& operator=(const TMethod& method) {
        if (method && !method.Handler<Args...>())
            throw EInvalidOperation("The handler " + method.Code() + " does not fit an event of type " +
                                    std::string(kTypeName));
        TMethod::operator=(method);
        return *this;
    }

    void operator()(Args... args) const {
        // A local reference: the handler may replace this very event while it runs.
        if (const auto handler = Handler<Args...>()) (*handler)(std::forward<Args>(args)...);
    }
};

/// procedure (Sender: TObject)
using TNotifyEvent = Event<"TNotifyEvent", TObject*>;

}  // namespace platform
