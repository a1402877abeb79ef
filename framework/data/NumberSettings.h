#pragma once
// The user's number settings ("NumberFieldsSetting" on the application server): thousands separators
// and trailing zeros for quantities and for amounts, each True unless the user switched it off.

#include <optional>
#include <string>

namespace framework {

class TBrokers;

struct NumberFieldSettings {
    bool quantityAutoZero = true;
    bool quantityThousands = true;
    bool moneyAutoZero = true;
    bool moneyThousands = true;
};

/// The name under which the settings are kept.
inline constexpr const char* kNumberSettingName = "NumberFieldsSetting";

/// The user's settings for the broker's program; nullopt when nothing is stored or it cannot be read.
/// An item missing from a stored document keeps its default; "True" counts in any letter case.
std::optional<NumberFieldSettings> ReadNumberFieldSettings(TBrokers& broker);
/// The whole document the settings are saved as.
std::string NumberFieldSettingsDocument(const NumberFieldSettings& settings);

}  // namespace framework
