#pragma once
// A method reference, Delphi's TMethod: a handler bound to an object. Events hold one; they can be
// read, saved, compared, cleared and put back by name through the property system.
//
// Identity is the object and the handler's name: two references are equal when both match, so a
// saved handler compares equal to the one still assigned. A handler made without a name (a bare
// lambda) is its own identity, shared by its copies. The empty reference equals only itself.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace platform {

class TMethod {
  public:
    /// Unassigned.
    TMethod() = default;

    /// A handler taking Args..., bound to `data` (the object it belongs to) under the name `code`.
    template <class... Args>
    static TMethod Bind(const void* data, std::string code, std::function<void(Args...)> handler) {
        TMethod method;
        if (!handler) return method;
        auto shared = std::make_shared<const std::function<void(Args...)>>(std::move(handler));
        method.data_ = data;
        method.code_ = std::move(code);
        if (!method.data_ && method.code_.empty()) method.data_ = shared.get();
        method.signature_ = &typeid(void(Args...));
        method.handler_ = std::move(shared);
        return method;
    }

    explicit operator bool() const { return handler_ != nullptr; }
    /// The object the handler belongs to (for a nameless handler: its own identity).
    const void* Data() const { return data_; }
    /// The handler's name.
    const std::string& Code() const { return code_; }

    /// The handler, when it is assigned and takes exactly Args...; nullptr otherwise.
    template <class... Args>
    std::shared_ptr<const std::function<void(Args...)>> Handler() const {
        if (!handler_ || *signature_ != typeid(void(Args...))) return nullptr;
        return std::static_pointer_cast<const std::function<void(Args...)>>(handler_);
    }

    friend bool operator==(const TMethod& a, const TMethod& b) {
        return a.data_ == b.data_ && a.code_ == b.code_;
    }

  private:
    const void* data_ = nullptr;
    std::string code_;
    std::shared_ptr<const void> handler_;
    const std::type_info* signature_ = nullptr;
};

namespace method_detail {

template <class CallOperator>
struct CallSignature;
template <class F, class... Args>
struct CallSignature<void (F::*)(Args...) const> {
    using Function = std::function<void(Args...)>;
};
template <class F, class... Args>
struct CallSignature<void (F::*)(Args...)> {
    using Function = std::function<void(Args...)>;
};

template <class F>
concept HasCallOperator = requires {
    &std::decay_t<F>::operator();
};

}  // namespace method_detail

/// `MakeMethod(this, "miAddClick", &TfrmSingle::miAddClick)`: the member function bound to its object.
template <class C, class Declaring, class... Args>
TMethod MakeMethod(C* object, std::string name, void (Declaring::*handler)(Args...)) {
    static_assert(std::is_base_of_v<Declaring, C>, "the handler belongs to another class");
    return TMethod::Bind<Args...>(object, std::move(name),
                                  std::function<void(Args...)>([object, handler](Args... args) {
                                      (object->*handler)(std::forward<Args>(args)...);
                                  }));
}

/// `MakeMethod(this, "FormShow", [this](TObject* sender) { ... })`: a callable with one call operator
/// returning void, bound under a name.
template <method_detail::HasCallOperator F>
TMethod MakeMethod(const void* object, std::string name, F&& handler) {
    using Function = typename method_detail::CallSignature<decltype(&std::decay_t<F>::operator())>::Function;
    return TMethod::Bind(object, std::move(name), Function(std::forward<F>(handler)));
}

}  // namespace platform
