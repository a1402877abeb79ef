#pragma once
// The colour rules of a program: the enabled components of the "head" section of its colour
// document (ADMNH), each with its conditions on the main table in order.

#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

struct ColorCondition {
    /// A condition on the main table, as the document writes it.
    std::string condition;
    /// What a row meeting it shows: "bkcolor=...;colorx=...;msg=...".
    std::string attributes;
};

struct ColorComponent {
    /// The control (or field) the colours go to; also the colour dataset's column.
    std::string name;
    std::vector<ColorCondition> conditions;
};

/// The components whose "enable" is exactly "Y", in document order; none when the program has no
/// document or it does not parse. Texts are UTF-8.
std::vector<ColorComponent> LoadColorRules(Database& company, std::string_view programId);

}  // namespace server
