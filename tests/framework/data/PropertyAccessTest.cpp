// Property and event access by name: present properties read and write through the registry, absent
// ones (or no object, or no name) read as neutral values and ignore writes.
#include "framework/data/PropertyAccess.h"

#include "platform/vcl/Colors.h"
#include "tests/platform/vcl/TestClasses.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

using testclasses::TTestControl;

class PropertyAccessTest : public ::testing::Test {
  protected:
    TTestControl control_{nullptr};
};

// The write uses "caption" and the read uses "CAPTION", so name lookup must ignore case. Align
// goes in and comes out as the text "alClient".
TEST_F(PropertyAccessTest, PresentPropertiesReadAndWriteIgnoringCase) {
    SetTextProperty(&control_, "caption", "Save");
    EXPECT_EQ(control_.Caption(), "Save");
    EXPECT_EQ(GetTextProperty(&control_, "CAPTION"), "Save");

    SetOrdinalProperty(&control_, "Color", platform::clRed);
    EXPECT_EQ(control_.Color(), platform::clRed);
    SetTextProperty(&control_, "Align", "alClient");
    EXPECT_EQ(GetTextProperty(&control_, "align"), "alClient");

    // The object property gives back the control's own Font object, compared by pointer.
    EXPECT_EQ(GetObjectProperty(&control_, "Font"), control_.Font());
    EXPECT_TRUE(HasProperty(&control_, "font"));
    // HasProperty also answers true for an event name such as OnClick, not only for value
    // properties.
    EXPECT_TRUE(HasProperty(&control_, "OnClick"));
}

TEST_F(PropertyAccessTest, EventsAreReadAndAssignedByName) {
    int clicks = 0;
    // The handler counts its calls through the captured clicks and carries the name "btnClick".
    const auto handler = platform::MakeMethod(&control_, "btnClick", [&](platform::TObject*) { ++clicks; });
    // The lowercase "onclick" still reaches OnClick, which the direct call below proves by raising
    // clicks to 1.
    SetEventByName(&control_, "onclick", handler);
    control_.OnClick(&control_);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetEventByName(&control_, "OnClick"), handler);

    // Assigning an empty method clears the event, so OnClick tests false afterwards.
    SetEventByName(&control_, "OnClick", {});
    EXPECT_FALSE(control_.OnClick);
}

// label becomes the instantiated test's name, withObject chooses between the fixture's control and
// nullptr, and name is the property asked for.
struct AbsentCase {
    const char* label;
    bool withObject;
    const char* name;
};

class AbsentPropertyTest : public PropertyAccessTest, public ::testing::WithParamInterface<AbsentCase> {
  protected:
    // Gives null when the case has no object, so every call in the test also covers a null target.
    TTestControl* Target() { return GetParam().withObject ? &control_ : nullptr; }
};

// The writes offer a real text, number and handler, and all of them must be dropped: Caption stays
// "kept" and OnClick stays unassigned.
TEST_P(AbsentPropertyTest, ReadsNeutralValuesAndIgnoresWrites) {
    const std::string name = GetParam().name;
    control_.SetCaption("kept");
    SetTextProperty(Target(), name, "changed");
    SetOrdinalProperty(Target(), name, 5);
    SetEventByName(Target(), name, platform::MakeMethod(&control_, "x", [](platform::TObject*) {}));

    EXPECT_EQ(GetTextProperty(Target(), name), "");
    EXPECT_EQ(GetObjectProperty(Target(), name), nullptr);
    EXPECT_FALSE(GetEventByName(Target(), name));
    EXPECT_FALSE(HasProperty(Target(), name));
    EXPECT_EQ(control_.Caption(), "kept");
    EXPECT_FALSE(control_.OnClick);
}

// The cases are an unknown name, an empty name, and a real property (Caption) on no object. The
// lambda turns each label into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, AbsentPropertyTest,
                         ::testing::Values(AbsentCase{"UnknownName", true, "NoSuchProperty"},
                                           AbsentCase{"EmptyName", true, ""},
                                           AbsentCase{"NoObject", false, "Caption"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace framework
