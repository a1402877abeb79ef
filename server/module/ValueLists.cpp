#include "server/module/ValueLists.h"

#include "platform/core/AnsiString.h"

#include <map>
#include <memory>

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

SystemParameterReader ReadingOncePerName(SystemParameterReader read) {
    if (!read) return read;
    auto answers = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    return [read = std::move(read), answers](std::string_view name) {
        auto at = answers->find(name);
        if (at == answers->end()) at = answers->emplace(std::string(name), read(name)).first;
        return at->second;
    };
}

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
