#pragma once
// What the permission text of a user and program lets the user do with the program's table. The
// client decodes the same text into its rights to enable commands; the server decodes it again so a
// client that skips its own checks still cannot write what the user may not.

#include "server/storage/Query.h"

#include <string>
#include <string_view>

namespace server {

struct TableDef;

/// Whose row a change touches, as the rights by creator tell them apart.
enum class RowOwner { Own, Group, Other };

/// The owner of a row with that CREATOR and USR_GROUP for `userId`: no creator or the user is Own, a
/// group in `groupList` (the quoted group list of SvrData) is Group.
RowOwner OwnerOf(std::string_view creator, std::string_view group, std::string_view userId,
                 std::string_view groupList);
/// The owner of a stored row of `table` (every column in table order) by its CREATOR and USR_GROUP.
RowOwner OwnerOfRow(const TableDef& table, const Row& row, std::string_view userId,
                    std::string_view groupList);

class ProgramRights {
  public:
    /// The rights of a permission text: comma-separated fields, field 2 "Y" for rights by creator,
    /// field 3 the rights by position (2 edit, 3 delete, 9 add), fields 4 and 5 the edit and delete
    /// rights on rows of the user's group and of others (positions 2 and 3). An empty text grants
    /// nothing.
    static ProgramRights Decode(std::string_view powerData);

    /// Reading the program's rows: any permission at all.
    bool CanQuery() const { return canQuery_; }
    bool CanAdd() const { return canAdd_; }
    bool CanEdit(RowOwner owner) const;
    bool CanDelete(RowOwner owner) const;
    /// Whether the user may change, or delete, rows of some owner at all.
    bool CanEditSome() const;
    bool CanDeleteSome() const;

  private:
    struct EditDelete {
        bool edit = false;
        bool remove = false;
    };

    const EditDelete& For(RowOwner owner) const;

    bool canQuery_ = false;
    bool canAdd_ = false;
    bool byCreator_ = false;
    EditDelete own_;
    EditDelete group_;
    EditDelete other_;
};

}  // namespace server
