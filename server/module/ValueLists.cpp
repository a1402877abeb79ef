#include "server/module/ValueLists.h"

#include "platform/core/AnsiString.h"

namespace server {
namespace {

struct ValueList {
    std::string_view table;
    std::string_view column;
    /// One code per character.
    std::string_view codes;
    /// When this system parameter of the company is exactly "N", only the first `basicCodes` codes.
    std::string_view narrowedBy;
    size_t basicCodes;
};

constexpr ValueList kLists[] = {
    // Classification kinds: 1 channel ... 9 supplier class; A source ... F problem handling.
    {"CMSMR", "MR001", "123456789ABCDEF", "SYS088", 9},
};

}  // namespace

std::optional<std::vector<std::string>> ListedValues(std::string_view table, std::string_view column,
                                                     const SystemParameterReader& parameter) {
    for (const ValueList& list : kLists) {
        if (!platform::SameText(list.table, table) || !platform::SameText(list.column, column)) continue;
        const bool narrowed = parameter && parameter(list.narrowedBy) == "N";
        const std::string_view codes = narrowed ? list.codes.substr(0, list.basicCodes) : list.codes;
        std::vector<std::string> values;
        for (const char code : codes) values.emplace_back(1, code);
        return values;
    }
    return std::nullopt;
}

}  // namespace server
