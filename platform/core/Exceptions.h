#pragma once
// The exception classes of the runtime: every error carries an ANSI message and a Delphi-style class
// name, which error reports and alert logs print.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace platform {

/// Base of every error the runtime raises; the message is ANSI text.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    /// The class name an error report prints ("EConvertError", ...).
    virtual const char* ClassName() const noexcept { return "Exception"; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

/// A string literal usable as a template argument (the class name of an exception type).
template <std::size_t N>
struct ClassNameLiteral {
    constexpr ClassNameLiteral(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

/// An exception class that differs from its base only by its name:
/// `using EFooError = NamedException<"EFooError", EBarError>;`
template <ClassNameLiteral Name, class Base = Exception>
class NamedException : public Base {
  public:
    using Base::Base;
    const char* ClassName() const noexcept override { return Name.text; }
};

/// Ends the current operation silently: handlers of user commands swallow it without a message.
class EAbort : public NamedException<"EAbort"> {
  public:
    EAbort() : NamedException("Operation aborted") {}
    using NamedException::NamedException;
};

/// Raises the silent abort.
[[noreturn]] void Abort();

using EConvertError = NamedException<"EConvertError">;
using EVariantError = NamedException<"EVariantError">;
using EVariantTypeCastError = NamedException<"EVariantTypeCastError", EVariantError>;
using EListError = NamedException<"EListError">;
using EComponentError = NamedException<"EComponentError">;
using EInvalidOperation = NamedException<"EInvalidOperation">;
using EDatabaseError = NamedException<"EDatabaseError">;
using EOleError = NamedException<"EOleError">;

/// An error with a numeric code from the layer that failed.
template <ClassNameLiteral Name, class Base = Exception>
class CodedException : public NamedException<Name, Base> {
  public:
    CodedException(std::string message, int errorCode)
        : NamedException<Name, Base>(std::move(message)), errorCode_(errorCode) {}
    int ErrorCode() const noexcept { return errorCode_; }

  private:
    int errorCode_;
};

/// An operating-system call failed; the error report calls it the Windows API error.
using EOSError = CodedException<"EOSError">;
/// A file input/output operation failed.
using EInOutError = CodedException<"EInOutError">;
/// An automation call failed with an HRESULT-style code.
using EOleSysError = CodedException<"EOleSysError", EOleError>;

/// One entry of a database engine's error stack.
struct DBError {
    int code;
    std::string message;
};

/// A database engine failure carrying the engine's whole error stack; the message joins the entries'
/// messages with line breaks.
class EDBEngineError : public NamedException<"EDBEngineError", EDatabaseError> {
  public:
    explicit EDBEngineError(std::vector<DBError> errors);
    const std::vector<DBError>& Errors() const noexcept { return errors_; }

  private:
    std::vector<DBError> errors_;
};

}  // namespace platform
