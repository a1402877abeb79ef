/*
 * Decodes a comma-separated permission text into flags for query and add, and into an edit/delete
 * pair for each row owner. It also works out whose row a row is from its CREATOR and USR_GROUP
 * columns. Decode fills every flag once; CanEdit and CanDelete then read the pair that For picks
 * for the owner that OwnerOf or OwnerOfRow returned.
 */
#include "server/module/ProgramRights.h"

#include "server/module/RowColumns.h"
#include "server/services/ServerData.h"

#include <vector>

namespace server {
namespace {

// Splits at every comma with no trimming: "Y,,N" gives "Y", "" and "N", and an empty text gives
// one empty field.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    fields.push_back(text.substr(start));
    return fields;
}

// Position `position` (1-based) of field `field` is "Y"; a missing field or position is not.
bool IsYes(const std::vector<std::string_view>& fields, size_t field, size_t position) {
    return field < fields.size() && position <= fields[field].size() &&
           (fields[field][position - 1] == 'Y' || fields[field][position - 1] == 'y');
}

}  // namespace

RowOwner OwnerOf(std::string_view creator, std::string_view group, std::string_view userId,
                 std::string_view groupList) {
    if (creator.empty() || creator == userId) return RowOwner::Own;
    // The group has to appear wrapped in quotes within the list, so group A is not found inside
    // 'AB'.
    const std::string single = "'" + std::string(group) + "'";
    const std::string twice = "\"" + std::string(group) + "\"";
    if (!group.empty() &&
        (groupList.find(single) != std::string_view::npos || groupList.find(twice) != std::string_view::npos))
        return RowOwner::Group;
    return RowOwner::Other;
}

RowOwner OwnerOfRow(const TableDef& table, const Row& row, std::string_view userId,
                    std::string_view groupList) {
    return OwnerOf(TextIn(table, row, "CREATOR"), TextIn(table, row, "USR_GROUP"), userId, groupList);
}

ProgramRights ProgramRights::Decode(std::string_view powerData) {
    ProgramRights rights;
    // A text that GrantsProgram rejects leaves every flag false, so CanQuery and every other check
    // answer false.
    if (!GrantsProgram(powerData)) return rights;
    const std::vector<std::string_view> fields = Fields(powerData);
    rights.canQuery_ = true;
    rights.byCreator_ = IsYes(fields, 2, 1);
    // `field` indexes the split fields from 0 and the position counts from 1. For fields[3] =
    // "NYNNNNNNY", position 2 is 'Y' and 3 is 'N', so own rows may be edited but not deleted, and
    // position 9 'Y' lets the user add rows.
    rights.own_ = {IsYes(fields, 3, 2), IsYes(fields, 3, 3)};
    rights.canAdd_ = IsYes(fields, 3, 9);
    rights.group_ = {IsYes(fields, 4, 2), IsYes(fields, 4, 3)};
    rights.other_ = {IsYes(fields, 5, 2), IsYes(fields, 5, 3)};
    return rights;
}

const ProgramRights::EditDelete& ProgramRights::For(RowOwner owner) const {
    // Without rights by creator the user's own rights cover every row.
    if (!byCreator_ || owner == RowOwner::Own) return own_;
    return owner == RowOwner::Group ? group_ : other_;
}

bool ProgramRights::CanEdit(RowOwner owner) const {
    return For(owner).edit;
}

bool ProgramRights::CanDelete(RowOwner owner) const {
    return For(owner).remove;
}

bool ProgramRights::CanEditSome() const {
    return CanEdit(RowOwner::Own) || CanEdit(RowOwner::Group) || CanEdit(RowOwner::Other);
}

bool ProgramRights::CanDeleteSome() const {
    return CanDelete(RowOwner::Own) || CanDelete(RowOwner::Group) || CanDelete(RowOwner::Other);
}

}  // namespace server
