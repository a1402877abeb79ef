/*
 * Tests the collection and its items through a test column class whose collection logs every
 * update in updates: "*" for a change to the whole collection, and a field name for an item's own
 * change. AddColumns adds items inside BeginUpdate and EndUpdate and then clears the log, so each
 * test starts from an empty log. The tests cover item creation, index moves and range checks,
 * unique IDs, batched updates, items leaving, Assign, and property access to item sub-objects.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Properties.h"
#include "tests/platform/vcl/TestClasses.h"

using namespace platform;
using namespace testclasses;

namespace {

std::vector<std::string> FieldNames(const TTestColumns& columns) {
    std::vector<std::string> names;
    for (int i = 0; i < columns.Count(); ++i) names.push_back(columns.Column(i)->FieldName());
    return names;
}

// The batch yields a single "*", which is then cleared so later checks see only their own updates.
TTestColumns& AddColumns(TTestColumns& columns, const std::vector<std::string>& fields) {
    columns.BeginUpdate();
    for (const std::string& field : fields) static_cast<TTestColumn*>(columns.Add())->SetFieldName(field);
    columns.EndUpdate();
    columns.updates.clear();
    return columns;
}

}  // namespace

// Add makes an item of the collection's item class, links it and gives it index 0. Its display
// name falls back to its class name, and the collection reports "*" once.
TEST(Collection, AddCreatesItemsOfTheItemClassAndReportsOnce) {
    TTestControl grid(nullptr);
    TTestColumns columns(&grid);
    EXPECT_EQ(columns.Owner(), &grid);
    TCollectionItem* item = columns.Add();
    EXPECT_EQ(item->ClassName(), "TTestColumn");
    EXPECT_EQ(item->Collection(), &columns);
    EXPECT_EQ(item->Index(), 0);
    EXPECT_EQ(item->DisplayName(), "TTestColumn");
    EXPECT_EQ(columns.updates, (std::vector<std::string>{"*"}));

    static_cast<TTestColumn*>(item)->SetFieldName("MR001");  // an item's own change names it
    EXPECT_EQ(columns.updates, (std::vector<std::string>{"*", "MR001"}));
}

// Moving C to index 0 gives C,A,B with a single "*". Index 3 with three items and index -1 both
// throw EListError.
TEST(Collection, IndexesMoveAndAreChecked) {
    TTestColumns columns(nullptr);
    AddColumns(columns, {"A", "B", "C"});
    columns.Column(2)->SetIndex(0);
    EXPECT_EQ(FieldNames(columns), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(columns.updates, (std::vector<std::string>{"*"}));
    EXPECT_THROW(columns.Column(0)->SetIndex(3), EListError);
    EXPECT_THROW(columns.Items(3), EListError);
    EXPECT_THROW(columns.Delete(-1), EListError);

    // Deleting index 1 removes A, leaving C,B.
    columns.Delete(1);
    EXPECT_EQ(FieldNames(columns), (std::vector<std::string>{"C", "B"}));
    auto* inserted = static_cast<TTestColumn*>(columns.Insert(0));
    EXPECT_EQ(columns.Column(0), inserted);
}

// IDs are not reused: the new item does not get B's old ID, and FindItemID returns null for that
// ID.
TEST(Collection, IdsAreUniqueAndNeverReused) {
    TTestColumns columns(nullptr);
    AddColumns(columns, {"A", "B"});
    const int second = columns.Items(1)->ID();
    columns.Delete(1);
    TCollectionItem* added = columns.Add();
    EXPECT_NE(added->ID(), second);
    EXPECT_EQ(columns.FindItemID(added->ID()), added);
    EXPECT_EQ(columns.FindItemID(second), nullptr);
}

// Nothing is reported inside BeginUpdate. EndUpdate reports a single "*" for the whole batch, and
// Clear also reports just one "*".
TEST(Collection, UpdatesInsideBeginEndReportOnce) {
    TTestColumns columns(nullptr);
    columns.BeginUpdate();
    columns.Add();
    columns.Add();
    columns.Column(0)->SetFieldName("X");
    columns.Delete(1);
    EXPECT_TRUE(columns.updates.empty());
    columns.EndUpdate();
    EXPECT_EQ(columns.updates, (std::vector<std::string>{"*"}));
    columns.updates.clear();
    columns.Clear();
    EXPECT_EQ(columns.updates, (std::vector<std::string>{"*"}));
    EXPECT_EQ(columns.Count(), 0);
}

// Deleting an item takes it out of its collection, which reports. SetCollection moves the item
// from one collection to the other, and the receiving collection reports.
TEST(Collection, ItemsLeaveWhenFreedOrMoved) {
    TTestColumns first(nullptr);
    TTestColumns second(nullptr);
    AddColumns(first, {"A", "B"});
    delete first.Items(0);
    EXPECT_EQ(FieldNames(first), (std::vector<std::string>{"B"}));
    EXPECT_EQ(first.updates, (std::vector<std::string>{"*"}));

    TCollectionItem* moved = first.Items(0);
    moved->SetCollection(&second);
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(second.Count(), 1);
    EXPECT_EQ(moved->Collection(), &second);
    EXPECT_EQ(second.updates, (std::vector<std::string>{"*"}));
}

// Assign replaces the target's items with copies of the source's, including a distinct Title
// object holding the same caption. Assigning a collection to itself keeps its items, and assigning
// a font throws EConvertError.
TEST(Collection, AssignCopiesItemsWithTheirSubObjects) {
    TTestColumns source(nullptr);
    AddColumns(source, {"MR001", "MR002"});
    source.Column(1)->Title()->SetCaption("\xC3\xFB\xB3\xC6");
    TTestColumns target(nullptr);
    AddColumns(target, {"old"});

    target.Assign(source);
    EXPECT_EQ(FieldNames(target), (std::vector<std::string>{"MR001", "MR002"}));
    EXPECT_EQ(target.Column(1)->Title()->Caption(), "\xC3\xFB\xB3\xC6");
    EXPECT_NE(target.Column(1)->Title(), source.Column(1)->Title());
    EXPECT_EQ(target.updates, (std::vector<std::string>{"*"}));

    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);
    TFont font;
    EXPECT_THROW(target.Assign(font), EConvertError);
}

TEST(Collection, ItemSubObjectsAreClassProperties) {
    // The walk behind a path such as Columns.Items_1.Title.Caption.
    TTestColumns columns(nullptr);
    AddColumns(columns, {"A", "B"});
    TObject* current = columns.Items(1);
    // GetObjectProp reaches the item's Title object by property name, and SetPropValue then sets
    // its Caption by name.
    TPersistent* title = GetObjectProp(current, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(SetPropValue(title, "Caption", "Code"));
    EXPECT_EQ(columns.Column(1)->Title()->Caption(), "Code");
    EXPECT_EQ(GetPropInfo(current, "Title")->type->name, "TTestTitle");
}
