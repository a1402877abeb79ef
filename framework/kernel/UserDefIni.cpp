/*
 * Keeps the workstation's default voucher format for each program key and voucher kind in one INI
 * section, with an in-memory copy of that section. The constructor fixes the file path from the
 * installation path, then loads the section. Each write or delete goes straight to the file and
 * then reloads the whole section, so entries_ matches the file after any change made here. Lookups
 * match keys regardless of letter case.
 */
#include "framework/kernel/UserDefIni.h"

#include "framework/kernel/DirivoIni.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

namespace framework {

namespace {

constexpr std::string_view kSection = "VoucherFormatDef";
constexpr std::string_view kNoDefault = "<New>";

/// An INI key cannot hold "=", so voucher kinds carry it escaped.
std::string KeyOf(std::string_view formatKey, std::string_view voucherKind) {
    // Example: key "ABC" and kind "a=b" give "ABC_a$EQUAL$b".
    return std::string(formatKey) + "_" + platform::StringReplaceAll(voucherKind, "=", "$EQUAL$");
}

}  // namespace

TUserDefIni::TUserDefIni() {
    const std::string installPath = TDirivoIniC().InstallPath;
    // Without an installation there is no settings file: lookups give "<New>", writes fail.
    if (!installPath.empty()) fileName_ = platform::IncludeTrailingPathDelimiter(installPath) + "UserDef.ini";
    Load();
}

void TUserDefIni::Load() {
    entries_.clear();
    // A missing path or file leaves the list empty, so every lookup answers "<New>".
    if (fileName_.empty() || !platform::FileExists(fileName_)) return;
    const platform::IniFile ini(fileName_);
    for (const std::string& key : ini.ReadSection(kSection)) entries_.emplace_back(key, ini.ReadString(kSection, key, ""));
}

std::string TUserDefIni::GetDefaultFormat(std::string_view formatKey, std::string_view voucherKind) const {
    const std::string key = KeyOf(formatKey, voucherKind);
    // The first entry in file order that matches wins.
    for (const auto& [name, value] : entries_)
        if (platform::SameText(name, key)) return value;
    return std::string(kNoDefault);
}

void TUserDefIni::SetDefaultFormat(std::string_view formatKey, std::string_view voucherKind,
                                   std::string_view formatName) {
    // "<New>" is the no-default value, so storing it deletes the key instead.
    if (platform::SameText(formatName, kNoDefault)) return ClearDefaultFormat(formatKey, voucherKind);
    // Unlike clearing, writing without a settings file raises EInOutError with code 2.
    if (fileName_.empty()) throw platform::EInOutError("No client installation: the settings file cannot be written", 2);
    platform::IniFile(fileName_).WriteString(kSection, KeyOf(formatKey, voucherKind), formatName);
    Load();
}

void TUserDefIni::ClearDefaultFormat(std::string_view formatKey, std::string_view voucherKind) {
    // With no settings file there is nothing to delete, so this returns silently.
    if (fileName_.empty()) return;
    platform::IniFile(fileName_).DeleteKey(kSection, KeyOf(formatKey, voucherKind));
    Load();
}

}  // namespace framework
