#pragma once
// Private to the service objects: checking what a late-bound caller passed and forwarding a call to
// the server with its by-reference arguments.

#include "platform/core/Variant.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace helm {

class ServerConnection;
struct ShellLogin;

/// EOleError unless the call got at least `count` arguments.
void RequireArguments(std::span<const platform::Variant> args, size_t count, std::string_view method);

/// The elements of a one-dimensional array from its low bound; EOleError (naming `what`) when the
/// value is none or has fewer than `minimum` elements.
std::vector<platform::Variant> Elements(const platform::Variant& value, size_t minimum,
                                        std::string_view what);

/// EOleError unless the value names the logged-in user (company, company database); empty names them.
void RequireUser(const ShellLogin& login, const platform::Variant& user);
void RequireCompany(const ShellLogin& login, const platform::Variant& company);
void RequireCompanyDb(const ShellLogin& login, const platform::Variant& companyDb);

/// Calls `method` on the server with the first `count` arguments, all by reference.
platform::Variant Forward(ServerConnection& server, std::string_view method,
                          std::span<platform::Variant> args, size_t count);

}  // namespace helm
