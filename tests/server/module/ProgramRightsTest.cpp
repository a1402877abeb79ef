/*
 * Checks how ProgramRights::Decode turns a permission text into query, add, edit and delete rights
 * by row owner, and how OwnerOf sorts a row into own, group or other for a user and a quoted list
 * of groups. Each case names every right, so a change in any field or position shows up.
 */
#include "server/module/ProgramRights.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// The expected answers for one permission text, with edit and delete given for each of the three
// owners.
struct RightsCase {
    const char* powerData;
    bool query, add;
    bool editOwn, deleteOwn, editGroup, deleteGroup, editOther, deleteOther;
};

TEST(ProgramRightsTest, ThePermissionTextDecidesEachChange) {
    // An empty text grants nothing, not even query, while a text of only the program name grants
    // query. A lowercase y in the third field turns on rights by creator just as Y does.
    const RightsCase cases[] = {
        {"", false, false, false, false, false, false, false, false},
        {"PTCI08,N,N,YYYYYYYYYYYY", true, true, true, true, true, true, true, true},
        {"PTCI08,N,N,YNNNNYYYNNNN", true, false, false, false, false, false, false, false},
        {"PTCI08,N,N,YYNNNYYYYNNN", true, true, true, false, true, false, true, false},
        // Rights by creator: own rows by field 3, the group's by field 4, others' by field 5.
        {"PTCI08,N,Y,YYYNNYYYYNNN,YYNNNNN,NNNNNNN", true, true, true, true, true, false, false, false},
        {"PTCI08,N,y,YNNNNNNNNNNN,NNNNNNN,NYYNNNN", true, false, false, false, false, false, true, true},
        // Missing fields and positions count as "N".
        {"PTCI08", true, false, false, false, false, false, false, false},
        {"PTCI08,N,N,YY", true, false, true, false, true, false, true, false},
    };
    for (const RightsCase& c : cases) {
        // Decode takes the text as stored in POWER_DATA, the same format the fixture gives each
        // user.
        const ProgramRights rights = ProgramRights::Decode(c.powerData);
        SCOPED_TRACE(c.powerData);
        EXPECT_EQ(rights.CanQuery(), c.query);
        EXPECT_EQ(rights.CanAdd(), c.add);
        EXPECT_EQ(rights.CanEdit(RowOwner::Own), c.editOwn);
        EXPECT_EQ(rights.CanDelete(RowOwner::Own), c.deleteOwn);
        EXPECT_EQ(rights.CanEdit(RowOwner::Group), c.editGroup);
        EXPECT_EQ(rights.CanDelete(RowOwner::Group), c.deleteGroup);
        EXPECT_EQ(rights.CanEdit(RowOwner::Other), c.editOther);
        EXPECT_EQ(rights.CanDelete(RowOwner::Other), c.deleteOther);
    }
}

TEST(ProgramRightsTest, RowsBelongToTheirCreatorOrToAGroupOfTheList) {
    // The group list uses SQL quoting. A row with no creator counts as the user's own. Double
    // quotes are also accepted, group G matches neither G2 nor G3, and an empty group is Other.
    const char* groups = "'G2','G3'";
    EXPECT_EQ(OwnerOf("", "G9", "U1", groups), RowOwner::Own);
    EXPECT_EQ(OwnerOf("U1", "G9", "U1", groups), RowOwner::Own);
    EXPECT_EQ(OwnerOf("U2", "G3", "U1", groups), RowOwner::Group);
    EXPECT_EQ(OwnerOf("U2", "G3", "U1", "\"G3\""), RowOwner::Group);
    EXPECT_EQ(OwnerOf("U2", "G", "U1", groups), RowOwner::Other);
    EXPECT_EQ(OwnerOf("U2", "", "U1", groups), RowOwner::Other);
}

}  // namespace
}  // namespace server
