/*
 * Tests that framework controls expose the class chains, published properties, events and class
 * references that the name-based property system relies on. Each test builds a TTestForm under the
 * headless fixture and works on it only through name-based calls: SetPropValue and GetPropValue,
 * GetObjectProp, SetMethodProp, IsPublishedProp and creation from class info. Chain lists an
 * object's class and each parent by name. Walk follows a path of property names and "Items_n"
 * segments into collections, and returns null as soon as a step cannot be taken.
 */
#include <gtest/gtest.h>

#include "platform/core/DesignText.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/Collection.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/PropertyErrors.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/TreeView.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

using namespace platform;
using namespace platform::literals;
using namespace testforms;

namespace {

// Adds nothing to HeadlessTest; each test builds its own form and controls.
class PublishedControlsTest : public HeadlessTest {};

// Starts at the object's own class and follows Parent() until it yields null, so a TEdit gives
// "TEdit", "TCustomEdit" and so on up to "TObject".
std::vector<std::string> Chain(const TObject& object) {
    std::vector<std::string> names;
    for (const ClassInfo* info = &object.ClassType(); info; info = info->Parent())
        names.push_back(info->Name());
    return names;
}

// The walk a language file's property path makes: class properties, "Items_n" into collections.
TObject* Walk(TObject* object, std::initializer_list<std::string_view> segments) {
    for (std::string_view segment : segments) {
        // After a failed step the object is null, and every later segment ends here, so the whole
        // walk returns null instead of dereferencing.
        if (!object) return nullptr;
        if (segment.starts_with("Items_")) {
            auto* collection = dynamic_cast<TCollection*>(object);
            // substr(6) drops the six characters of "Items_", so "Items_9" gives index 9.
            const int index = std::stoi(std::string(segment.substr(6)));
            // Only a TCollection can be indexed; a non-collection or an index at or past Count()
            // yields null, as Walk(form.Status, {"Panels", "Items_9"}) shows.
            object = collection && index < collection->Count() ? collection->Items(index) : nullptr;
        } else {
            // Any other segment is read as a class-typed published property of the current object.
            object = GetObjectProp(object, segment);
        }
    }
    return object;
}

}  // namespace

// Only the leading part of each chain is checked, the first prefix.size() names, so classes
// further up are left free except where a case lists the full chain.
TEST_F(PublishedControlsTest, ClassChainsAreTheDelphiOnes) {
    TTestForm form(nullptr);
    TBitBtn bitBtn(nullptr);
    TStringAlignGrid grid(nullptr);
    TLabel label(nullptr);
    const std::vector<std::pair<const TObject*, std::vector<std::string>>> cases = {
        {form.edCode,
         {"TEdit", "TCustomEdit", "TWinControl", "TControl", "TComponent", "TPersistent", "TObject"}},
        {&form,
         {"TTestForm", "TForm", "TCustomForm", "TScrollingWinControl", "TWinControl", "TControl",
          "TComponent", "TPersistent", "TObject"}},
        {form.moNote, {"TMemo", "TCustomMemo", "TCustomEdit", "TWinControl"}},
        {form.cboKind, {"TComboBox", "TCustomComboBox", "TWinControl"}},
        {form.chkActive, {"TCheckBox", "TCustomCheckBox", "TButtonControl", "TWinControl"}},
        {&bitBtn, {"TBitBtn", "TButton", "TButtonControl", "TWinControl"}},
        {form.pgHead, {"TPageControl", "TCustomTabControl", "TWinControl"}},
        {form.btnAdd, {"TToolButton", "TGraphicControl", "TControl"}},
        {&grid,
         {"TStringAlignGrid", "TStringGrid", "TDrawGrid", "TCustomDrawGrid", "TCustomGrid", "TCustomControl",
          "TWinControl"}},
        {&label, {"TLabel", "TCustomLabel", "TGraphicControl", "TControl"}},
        {form.MainMenu, {"TMainMenu", "TMenu", "TComponent"}},
        {form.Status->Panels(), {"TStatusPanels", "TCollection", "TPersistent"}},
    };
    for (const auto& [object, prefix] : cases) {
        const std::vector<std::string> chain = Chain(*object);
        // Stops the test before the iterator arithmetic below could run past the end of a chain
        // shorter than expected.
        ASSERT_GE(chain.size(), prefix.size());
        // chain[0], the object's own class name, tells which case failed.
        EXPECT_EQ(std::vector<std::string>(chain.begin(), chain.begin() + prefix.size()), prefix) << chain[0];
    }
    // InheritsFrom works by class name; TMemo reaches TCustomEdit but not TEdit, the two being
    // siblings under TCustomEdit in the chains above.
    EXPECT_TRUE(form.edCode->InheritsFrom("TCustomEdit"));
    EXPECT_FALSE(form.moNote->InheritsFrom("TEdit"));
}

// Each case writes a property by name and reads it back; where value and expected differ the
// property system converted it: "clRed" reads back as the integer color, " alTop " is trimmed, and
// "[akLeft,akRight]" comes back without brackets.
TEST_F(PublishedControlsTest, PropertiesOfControlsWorkByName) {
    TTestForm form(nullptr);
    struct Case {
        TObject* object;
        const char* property;
        Variant value;
        Variant expected;
    };
    const Case cases[] = {
        {form.edCode, "Text", "MR001", "MR001"},
        {form.edCode, "MaxLength", 10, 10},
        {form.edCode, "Color", "clRed", static_cast<int32_t>(clRed)},
        {form.edCode, "Enabled", false, false},
        {form.edCode, "Align", " alTop ", "alTop"},
        {form.edCode, "Anchors", "[akLeft,akRight]", "akLeft,akRight"},
        {form.edCode, "TabOrder", 1, 1},
        {&form, "Caption", "交易对象分类录入作业"_gb, "交易对象分类录入作业"_gb},
        {&form, "BorderStyle", "bsDialog", "bsDialog"},
        {&form, "KeyPreview", true, true},
        {&form, "Position", "poScreenCenter", "poScreenCenter"},
        {form.cboKind, "ItemIndex", 2, 2},
        {form.cboKind, "Style", "csDropDownList", "csDropDownList"},
        {form.miAdd, "ShortCut", static_cast<int32_t>(scCtrl | 'A'), static_cast<int32_t>(scCtrl | 'A')},
        {form.btnOK, "ModalResult", "mrOk", static_cast<int32_t>(mrOk)},
        {form.btnQuery, "Style", "tbsDropDown", "tbsDropDown"},
        {form.tbsBrowse, "TabVisible", false, false},
        {form.Status, "SimplePanel", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SetPropValue(c.object, c.property, c.value)) << c.property;
        EXPECT_EQ(GetPropValue(c.object, c.property), c.expected) << c.property;
    }
    // The typed getters confirm that the named writes reached the control itself.
    EXPECT_EQ(form.edCode->Align(), alTop);
    // ItemIndex 2 selects the third combo entry, and Text follows that selection.
    EXPECT_EQ(form.cboKind->Text(), "Both");
}

// Controls whose text is data (edit, combo, memo) publish no Caption; the form, check box, button,
// tab sheet and menu item do.
TEST_F(PublishedControlsTest, CaptionIsPublishedOnlyWhereItIsNoData) {
    TTestForm form(nullptr);
    for (TObject* object : std::initializer_list<TObject*>{form.edCode, form.cboKind, form.moNote})
        EXPECT_FALSE(IsPublishedProp(object, "Caption")) << object->ClassName();
    for (TObject* object :
         std::initializer_list<TObject*>{&form, form.chkActive, form.btnOK, form.tbsHead1, form.miAdd})
        EXPECT_TRUE(IsPublishedProp(object, "Caption")) << object->ClassName();
}

// Shows the two failure modes: an unknown property name is quietly refused (false on write, an
// empty Variant on read), while a known property given a value it cannot take throws.
TEST_F(PublishedControlsTest, BadRequestsAreRefusedOrIgnored) {
    TTestForm form(nullptr);
    EXPECT_FALSE(SetPropValue(form.edCode, "NoSuchProperty", 1));
    EXPECT_TRUE(GetPropValue(form.edCode, "NoSuchProperty").IsEmpty());
    // "alSomewhere" is not one of the align enumeration's names.
    EXPECT_THROW(SetPropValue(form.edCode, "Align", "alSomewhere"), EPropertyConvertError);
    // Font is a class-typed property, so a plain string cannot be written to it.
    EXPECT_THROW(SetPropValue(form.edCode, "Font", "Tahoma"), EPropertyError);
    EXPECT_THROW(SetPropValue(form.edCode, "MaxLength", "ten"), EConvertError);
    // MainMenu is not a control, so the type check on ActiveControl refuses it before any focus
    // rule is tried.
    EXPECT_THROW(SetObjectProp(&form, "ActiveControl", form.MainMenu), EPropertyError);
    EXPECT_THROW(SetObjectProp(&form, "ActiveControl", form.moNote), EInvalidOperation)
        << "a control on a hidden page cannot become active";
    // Neither refused assignment left an active control behind.
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(Walk(form.Status, {"Panels", "Items_9"}), nullptr);
    // An edit has no Panels property, so the walk fails at its first step.
    EXPECT_EQ(Walk(form.edCode, {"Panels", "Items_0"}), nullptr);
}

// Writes made through objects reached by a path land on the owning control.
TEST_F(PublishedControlsTest, PathsReachPanelsColumnsItemsAndFonts) {
    TTestForm form(nullptr);
    TObject* panel = Walk(form.Status, {"Panels", "Items_1"});
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(SetPropValue(panel, "Text", "ready"));
    EXPECT_EQ(form.Status->Panels()->Items(1)->Text(), "ready");

    TListView list(nullptr);
    list.Columns()->Add();
    list.Columns()->Add();
    // The two Adds above make index 1 valid; Walk's result goes straight into SetPropValue.
    EXPECT_TRUE(SetPropValue(Walk(&list, {"Columns", "Items_1"}), "Caption", "Date"));
    EXPECT_EQ(list.Column(1)->Caption(), "Date");

    // Items is read as an object property and downcast to TStrings so single lines can be edited.
    auto* items = dynamic_cast<TStrings*>(GetObjectProp(form.cboKind, "Items"));
    ASSERT_NE(items, nullptr);
    items->SetStrings(2, "Partner");
    EXPECT_EQ(form.cboKind->Items()->Strings(2), "Partner");

    TObject* font = Walk(form.edCode, {"Font"});
    EXPECT_TRUE(SetPropValue(font, "Charset", "GB2312_CHARSET"));
    EXPECT_TRUE(SetPropValue(font, "Name", "SimSun"));
    EXPECT_EQ(form.edCode->Font()->Charset(), GB2312_CHARSET);
    // Changing the font through the path clears ParentFont, so the edit stops taking its parent's
    // font.
    EXPECT_FALSE(form.edCode->ParentFont());

    // GetPropInfo reports the declared type name of a property, TStrings for Lines.
    EXPECT_EQ(GetPropInfo(form.Status, "Panels")->type->name, "TStatusPanels");
    EXPECT_EQ(GetPropInfo(form.moNote, "Lines")->type->name, "TStrings");
}

TEST_F(PublishedControlsTest, EventsAreAssignedByName) {
    TTestForm form(nullptr);
    int clicks = 0;
    // MakeMethod binds a method name on the form to a callable; the name is what GetMethodProp
    // later reports as Code().
    EXPECT_TRUE(SetMethodProp(form.btnQuery, "OnClick",
                              MakeMethod(&form, "btnQueryClick", [&](TObject*) { ++clicks; })));
    EXPECT_EQ(GetMethodProp(form.btnQuery, "OnClick").Code(), "btnQueryClick");
    form.btnQuery->Click();
    EXPECT_EQ(clicks, 1);
    // A handler that takes only the sender is not accepted for the form's OnClose.
    EXPECT_THROW(SetMethodProp(&form, "OnClose", MakeMethod(&form, "FormShow", [](TObject*) {})),
                 EInvalidOperation);
    EXPECT_TRUE(IsPublishedProp(form.pgHead, "OnChanging"));
    EXPECT_TRUE(IsPublishedProp(form.cboKind, "OnChange"));
    EXPECT_TRUE(IsPublishedProp(form.edCode, "OnKeyPress"));
}

// CreateComponent builds an instance owned by the form it is given, and that instance's ClassType
// is the very ClassInfo it came from.
TEST_F(PublishedControlsTest, ControlClassesCanBeCreatedByReference) {
    TForm form(nullptr);
    for (const ClassInfo* info : {&TEdit::StaticClass(), &TLabel::StaticClass(), &TTreeView::StaticClass(),
                                  &TRadioGroup::StaticClass(), &TGauge::StaticClass()}) {
        TComponent* component = info->CreateComponent(&form);
        EXPECT_EQ(component->Owner(), &form);
        EXPECT_EQ(&component->ClassType(), info);
    }
    // TCustomGrid's class info cannot produce an instance.
    EXPECT_THROW(TCustomGrid::StaticClass().CreateComponent(&form), EInvalidOperation) << "abstract";
}
