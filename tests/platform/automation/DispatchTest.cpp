/*
 * Drives late-bound calls on an AutomationObject held in a Variant. A fixture sheet registers
 * methods and getter/setter properties by name, and OleCall, OleGet and OleSet find them without
 * regard to case. The state behind the properties lives in shared_ptr captures, so a setter's
 * change is seen by the getter. The tests cover arguments written back to the caller, indexed
 * properties, the error texts for unknown or read-only members, calls on Variants without an
 * object, and equality by identity.
 */
#include "platform/automation/Dispatch.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

// A sheet-like object: a method, a read-write and a read-only property, an indexed property and a
// method that writes its arguments back.
std::shared_ptr<AutomationObject> MakeSheet() {
    auto sheet = std::make_shared<AutomationObject>("TSheet");
    // Getter and setter capture the same shared value, so an OleSet on Name is seen by OleGet, and
    // the captures keep the value alive as long as the object.
    auto name = std::make_shared<Variant>("Sheet1");
    auto cells = std::make_shared<std::map<std::pair<int, int>, Variant>>();
    sheet->RegisterMethod(
        "Add", [](std::span<Variant> args) { return Variant(args[0].AsInteger() + args[1].AsInteger()); });
    sheet->RegisterMethod("Swap", [](std::span<Variant> args) {
        // Swapping inside the span changes the caller's vector, as WritesByReferenceArgumentsBack
        // shows.
        std::swap(args[0], args[1]);
        return Variant(true);
    });
    sheet->RegisterProperty(
        "Name", [name](std::span<Variant>) { return *name; },
        [name](const Variant& value, std::span<Variant>) { *name = value; });
    // Registered with a getter only, so OleSet raises "is read-only".
    sheet->RegisterProperty("Count", [](std::span<Variant>) { return Variant(1); });
    sheet->RegisterProperty(
        "Cells",
        [cells](std::span<Variant> index) {
            // Cells are keyed by the two index arguments; reading an unset cell through operator[]
            // inserts an empty Variant and returns it.
            return (*cells)[{index[0].AsInteger(), index[1].AsInteger()}];
        },
        [cells](const Variant& value, std::span<Variant> index) {
            (*cells)[{index[0].AsInteger(), index[1].AsInteger()}] = value;
        });
    return sheet;
}

// Returns the message of an EOleError, or "no error" when the action raises none; other exceptions
// pass through to the test.
std::string OleErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EOleError& e) {
        return e.Message();
    }
    return "no error";
}

class DispatchTest : public testing::Test {
  protected:
    // A Variant made from the object has type varDispatch, and each test gets a fresh sheet.
    Variant sheet = MakeSheet();
};

TEST_F(DispatchTest, CallsMembersByNameInAnyCase) {
    EXPECT_EQ(sheet.Type(), varDispatch);
    EXPECT_EQ(OleCall(sheet, "Add", {2, 3}), 5);
    EXPECT_EQ(OleCall(sheet, "ADD", {2, 3}), 5);
    EXPECT_EQ(OleGet(sheet, "name"), "Sheet1");
    OleSet(sheet, "NAME", "Classes");
    EXPECT_EQ(OleGet(sheet, "Name"), "Classes");
    EXPECT_EQ(sheet.AsDispatch()->ClassName(), "TSheet");
}

TEST_F(DispatchTest, WritesByReferenceArgumentsBack) {
    std::vector<Variant> args = {"left", "right"};
    EXPECT_EQ(OleCall(sheet, "Swap", args), true);
    EXPECT_EQ(args[0], "right");
    EXPECT_EQ(args[1], "left");
}

TEST_F(DispatchTest, IndexedPropertiesAndLateBoundCallForms) {
    OleSet(sheet, "Cells", 3.5, {2, 3});
    EXPECT_EQ(OleGet(sheet, "Cells", {2, 3}), 3.5);
    // A property can be called like a method and a method read like a property.
    EXPECT_EQ(OleCall(sheet, "cells", {2, 3}), 3.5);
    EXPECT_EQ(OleGet(sheet, "Add", {1, 1}), 2);
}

TEST_F(DispatchTest, UnknownMembersAndReadOnlyProperties) {
    EXPECT_EQ(OleErrorOf([&] { OleCall(sheet, "Nope"); }),
              "Method 'Nope' not supported by automation object");
    EXPECT_EQ(OleErrorOf([&] { OleGet(sheet, "Nope"); }),
              "Property 'Nope' not supported by automation object");
    EXPECT_EQ(OleErrorOf([&] { OleSet(sheet, "Nope", 1); }),
              "Property 'Nope' not supported by automation object");
    // Add is a method, so setting it as a property is reported as an unsupported property, not as
    // read-only.
    EXPECT_EQ(OleErrorOf([&] { OleSet(sheet, "Add", 1); }),
              "Property 'Add' not supported by automation object");
    EXPECT_EQ(OleErrorOf([&] { OleSet(sheet, "Count", 2); }), "Property 'Count' is read-only");
    EXPECT_EQ(OleGet(sheet, "Count"), 1);
}

TEST_F(DispatchTest, CallsOnVariantsWithoutAnObjectRaise) {
    // Empty, Null and an integer hold no object, so each call raises EVariantError rather than an
    // EOleError.
    for (const Variant& target : {Variant(), Variant::Null(), Variant(5)}) {
        EXPECT_THROW(OleCall(target, "Quit"), EVariantError);
        EXPECT_THROW(OleGet(target, "Visible"), EVariantError);
        EXPECT_THROW(OleSet(target, "Visible", true), EVariantError);
    }
}

TEST_F(DispatchTest, ObjectsAreEqualOnlyToThemselves) {
    const Variant same = sheet;
    EXPECT_TRUE(sheet == same);
    EXPECT_FALSE(sheet == Variant(MakeSheet()));
    // Comparing an object with an integer raises instead of answering false.
    EXPECT_THROW((void)(sheet == 5), EVariantError);
    // A Variant made from a null object pointer is empty.
    EXPECT_TRUE(Variant(std::shared_ptr<AutomationObject>()).IsEmpty());
}

}  // namespace
}  // namespace platform
