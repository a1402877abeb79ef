/*
 * Maps dialog types and modal results to names and back through two fixed tables, both searched
 * from start to end. Name lookups use SameText, so case does not matter. A value missing from a
 * table falls back to "Custom" or to the number. Notification codes are written as hexadecimal.
 */
#include "host/helm/script/Transcript.h"

#include "platform/core/AnsiString.h"

#include <array>
#include <cstdio>
#include <utility>

namespace helm::script {
namespace {

constexpr std::array<std::pair<platform::TMsgDlgType, std::string_view>, 5> kDialogTypes{{
    {platform::mtWarning, "Warning"},
    {platform::mtError, "Error"},
    {platform::mtInformation, "Information"},
    {platform::mtConfirmation, "Confirmation"},
    {platform::mtCustom, "Custom"},
}};

constexpr std::array<std::pair<platform::TModalResult, std::string_view>, 10> kButtons{{
    {platform::mrOk, "OK"},
    {platform::mrCancel, "Cancel"},
    {platform::mrYes, "Yes"},
    {platform::mrNo, "No"},
    {platform::mrYesToAll, "YesToAll"},
    {platform::mrNoToAll, "NoToAll"},
    {platform::mrAll, "All"},
    {platform::mrAbort, "Abort"},
    {platform::mrRetry, "Retry"},
    {platform::mrIgnore, "Ignore"},
}};

// Returns the first entry whose name matches; an unknown or empty name gives nullopt.
template <class T, size_t N>
std::optional<T> ValueOf(const std::array<std::pair<T, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [value, entry] : table)
        if (platform::SameText(entry, name)) return value;
    return std::nullopt;
}

template <class T, size_t N>
std::optional<std::string_view> NameOf(const std::array<std::pair<T, std::string_view>, N>& table, T value) {
    for (const auto& [entry, name] : table)
        if (entry == value) return name;
    return std::nullopt;
}

}  // namespace

std::string_view DialogTypeName(platform::TMsgDlgType type) {
    // A type missing from the table reports as "Custom", so reading that name back with
    // DialogTypeOf gives mtCustom, not the original type.
    return NameOf(kDialogTypes, type).value_or("Custom");
}

std::optional<platform::TMsgDlgType> DialogTypeOf(std::string_view name) {
    return ValueOf(kDialogTypes, name);
}

std::string ButtonName(platform::TModalResult result) {
    const auto name = NameOf(kButtons, result);
    // A result without a name is written as a decimal number, for example 42 gives "42". ButtonOf
    // does not parse numbers, so "42" reads back as nullopt.
    return name ? std::string(*name) : std::to_string(result);
}

std::optional<platform::TModalResult> ButtonOf(std::string_view name) {
    return ValueOf(kButtons, name);
}

std::string NotifyCode(int32_t code) {
    char text[16];
    // The cast lets a negative code print as its 32-bit pattern, for example -1 gives
    // "0xFFFFFFFF". Sixteen bytes hold "0x", eight digits and the terminator; 304 gives "0x130".
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(code));
    return text;
}

}  // namespace helm::script
