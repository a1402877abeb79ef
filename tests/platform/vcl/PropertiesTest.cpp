/*
 * Published-property reflection is tested on the test classes. Lists follow base-first
 * registration order, and each property's type is described. Names ignore case, and writes convert
 * identifiers, numbers and text while reads return natural variants. Values that do not fit raise
 * typed errors, while absent properties and null objects read empty and ignore writes. Object
 * properties are assigned by copy, and identifier tables are looked up. A registration whose type
 * does not match its accessors is rejected.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Properties.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/PropertyErrors.h"
#include "tests/platform/vcl/TestClasses.h"

#include <stdexcept>

using namespace platform;
using namespace testclasses;

namespace {

// Collects the names in list order so a whole list can be compared in one expectation.
std::vector<std::string> Names(const std::vector<const PropInfo*>& properties) {
    std::vector<std::string> names;
    for (const PropInfo* property : properties) names.push_back(property->name);
    return names;
}

}  // namespace

TEST(Properties, ListInheritsAndKeepsRegistrationOrder) {
    TTestButton button(nullptr);
    // Base-class properties come first in registration order, and Default, published only by the
    // button, comes last. Caption, published again by the button, keeps its place.
    EXPECT_EQ(Names(GetPropList(&button)),
              (std::vector<std::string>{"Name", "Tag", "Caption", "Hint", "Color", "Cursor", "Visible",
                                        "Align", "Ratio", "Big", "Value", "Font", "Items", "OnClick",
                                        "OnClose", "Default"}));
    // Published again by the button: same place, the button's definition.
    EXPECT_EQ(GetPropInfo(&button, "Caption")->type->name, "String");
    TTestControl control(nullptr);
    EXPECT_EQ(GetPropInfo(&control, "Caption")->type->name, "TCaption");
    EXPECT_EQ(GetPropInfo(&control, "Default"), nullptr);
}

TEST(Properties, TypesAreDescribed) {
    TTestControl control(nullptr);
    struct Case {
        const char* property;
        TTypeKind kind;
        const char* typeName;
    };
    const Case cases[] = {
        {"Name", tkString, "TComponentName"},
        {"Tag", tkInteger, "Longint"},
        {"Caption", tkLString, "TCaption"},
        {"Color", tkInteger, "TColor"},
        {"Cursor", tkInteger, "TCursor"},
        {"Visible", tkEnumeration, "Boolean"},
        {"Align", tkEnumeration, "TAlign"},
        {"Ratio", tkFloat, "Double"},
        {"Big", tkInt64, "Int64"},
        {"Value", tkVariant, "Variant"},
        {"Font", tkClass, "TFont"},
        {"Items", tkClass, "TStrings"},
        {"OnClick", tkMethod, "TNotifyEvent"},
        {"OnClose", tkMethod, "TCloseEvent"},
    };
    for (const Case& c : cases) {
        const PropInfo* property = GetPropInfo(&control, c.property);
        ASSERT_NE(property, nullptr) << c.property;
        EXPECT_EQ(property->type->kind, c.kind) << c.property;
        EXPECT_EQ(property->type->name, c.typeName) << c.property;
    }
    // For a class-kind property, the type also points at the class record of TFont.
    EXPECT_EQ(GetPropInfo(&control, "Font")->type->classType, &TFont::StaticClass());
}

TEST(Properties, NamesIgnoreCase) {
    TTestControl control(nullptr);
    EXPECT_TRUE(SetPropValue(&control, "caption", "OK"));
    EXPECT_EQ(GetPropValue(&control, "CAPTION").AsString(), "OK");
    EXPECT_TRUE(IsPublishedProp(&control, "oNcLiCk"));
}

TEST(Properties, OrdinalWritesAcceptIdentifiersNumbersAndBooleans) {
    struct Case {
        const char* property;
        Variant value;
        int64_t expected;
    };
    // Identifiers ignore case and surrounding spaces. Text may be decimal or $ hex. Booleans and
    // plain numbers are taken as ordinals, so Align 2 and "4" pick alBottom and alRight. 7.6
    // rounds to 8, and a 2^40 value survives in the Int64 property. Each case uses a fresh control
    // so earlier writes cannot leak.
    const Case cases[] = {
        {"Color", "clRed", 0x0000FF},
        {"Color", " clBtnFace ", clBtnFace},
        {"Color", "CLWINDOW", clWindow},
        {"Color", "255", 255},
        {"Color", "$00FF00", 0x00FF00},
        {"Color", 16, 16},
        {"Cursor", "crHourGlass", crHourGlass},
        {"Visible", "False", 0},
        {"Visible", "true", 1},
        {"Visible", true, 1},
        {"Visible", 0, 0},
        {"Align", "alClient", alClient},
        {"Align", " altop ", alTop},
        {"Align", 2, alBottom},
        {"Align", "4", alRight},
        {"Tag", 7.6, 8},
        {"Big", int64_t{1} << 40, int64_t{1} << 40},
    };
    for (const Case& c : cases) {
        TTestControl control(nullptr);
        EXPECT_TRUE(SetPropValue(&control, c.property, c.value)) << c.property;
        EXPECT_EQ(GetOrdProp(&control, c.property), c.expected) << c.property << " " << c.value.ToStr();
    }
}

TEST(Properties, ReadsGiveNaturalVariants) {
    TTestControl control(nullptr);
    control.SetAlign(alClient);
    control.SetColor(clRed);
    control.SetRatio(0.25);
    control.SetBig(int64_t{1} << 40);
    control.SetCaption("\xD6\xD0");
    control.Font()->SetStyle({fsBold, fsItalic});

    // Enumerations and sets read as identifier text by default, and passing false gives the
    // ordinal instead: alClient is 5. Font style 3 is bits 0 and 1, bold and italic.
    EXPECT_EQ(GetPropValue(&control, "Align").AsString(), "alClient");
    EXPECT_EQ(GetPropValue(&control, "Align", false), Variant(5));
    EXPECT_EQ(GetPropValue(&control, "Visible").Type(), varBoolean);
    EXPECT_TRUE(GetPropValue(&control, "Visible").AsBoolean());
    EXPECT_EQ(GetPropValue(&control, "Color").Type(), varInteger);
    EXPECT_EQ(GetPropValue(&control, "Color").AsInteger(), 0xFF);
    EXPECT_EQ(GetPropValue(&control, "Ratio").AsFloat(), 0.25);
    EXPECT_EQ(GetPropValue(&control, "Big").Type(), varInt64);
    EXPECT_EQ(GetPropValue(&control, "Caption").AsString(), "\xD6\xD0");
    EXPECT_EQ(GetPropValue(control.Font(), "Style").AsString(), "fsBold,fsItalic");
    EXPECT_EQ(GetPropValue(control.Font(), "Style", false).AsInteger(), 3);

    // Null stays Null in a Variant property, becomes empty text in a string property, and an
    // integer written to a string property becomes its digits.
    EXPECT_TRUE(SetPropValue(&control, "Value", Variant::Null()));
    EXPECT_TRUE(GetPropValue(&control, "Value").IsNull());
    EXPECT_TRUE(SetPropValue(&control, "Caption", Variant::Null()));
    EXPECT_EQ(control.Caption(), "");
    EXPECT_TRUE(SetPropValue(&control, "Caption", 12));
    EXPECT_EQ(control.Caption(), "12");
}

TEST(Properties, SetsAcceptTheirText) {
    TFont font;
    // Brackets are optional, spaces and case are ignored, and both "[]" and "" give the empty set.
    const std::pair<const char*, TFontStyles> cases[] = {
        {"[fsBold, fsItalic]", {fsBold, fsItalic}},
        {"fsUnderline", {fsUnderline}},
        {" [ FSSTRIKEOUT ] ", {fsStrikeOut}},
        {"[]", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_TRUE(SetPropValue(&font, "Style", text)) << text;
        EXPECT_EQ(font.Style(), expected) << text;
    }
}

TEST(Properties, ValuesThatDoNotFitRaise) {
    TTestControl control(nullptr);
    // An unknown colour name raises EConvertError, while unknown enumeration and set names raise
    // EPropertyConvertError. Null to a Boolean and non-numeric text to a float raise
    // EVariantTypeCastError. A read-only property or the wrong kind of access raises
    // EPropertyError.
    EXPECT_THROW(SetPropValue(&control, "Color", "clNoSuchColour"), EConvertError);
    EXPECT_THROW(SetPropValue(&control, "Align", "alNowhere"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(control.Font(), "Style", "[fsBold, fsShadow]"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&control, "Visible", Variant::Null()), EVariantTypeCastError);
    EXPECT_THROW(SetPropValue(&control, "Ratio", "abc"), EVariantTypeCastError);
    EXPECT_THROW(SetPropValue(&control, "Hint", "x"), EPropertyError);  // read-only
    EXPECT_THROW(SetPropValue(&control, "Font", "Arial"), EPropertyError);
    EXPECT_THROW(GetPropValue(&control, "OnClick"), EPropertyError);
    EXPECT_THROW(GetOrdProp(&control, "Caption"), EPropertyError);
    EXPECT_THROW(GetObjectProp(&control, "Caption"), EPropertyError);
    EXPECT_THROW(GetMethodProp(&control, "Caption"), EPropertyError);
    // Every failed write left the defaults in place.
    EXPECT_EQ(control.Color(), clBtnFace);
    EXPECT_EQ(control.Align(), alNone);
}

TEST(Properties, AbsentPropertiesReadEmptyAndIgnoreWrites) {
    TTestControl control(nullptr);
    TStringList lines;
    // Each case is tried on a component, on an object that is not a component, and on a null
    // object. All give empty, 0, nullptr or false without throwing.
    for (TObject* object : std::vector<TObject*>{&control, &lines, nullptr}) {
        EXPECT_EQ(GetPropInfo(object, "NoSuch"), nullptr);
        EXPECT_FALSE(IsPublishedProp(object, "NoSuch"));
        EXPECT_TRUE(GetPropValue(object, "NoSuch").IsEmpty());
        EXPECT_FALSE(SetPropValue(object, "NoSuch", "x"));
        EXPECT_EQ(GetOrdProp(object, "NoSuch"), 0);
        EXPECT_FALSE(SetOrdProp(object, "NoSuch", 1));
        EXPECT_EQ(GetObjectProp(object, "NoSuch"), nullptr);
        EXPECT_FALSE(SetObjectProp(object, "NoSuch", nullptr));
        EXPECT_FALSE(GetMethodProp(object, "NoSuch"));
        EXPECT_FALSE(SetMethodProp(object, "NoSuch", TMethod()));
    }
    EXPECT_TRUE(GetPropList(nullptr).empty());
}

TEST(Properties, ObjectPropertiesWalkAndAssign) {
    TTestControl control(nullptr);
    // The object returned is the control's own font, so writes through it reach the control.
    TPersistent* font = GetObjectProp(&control, "Font");
    ASSERT_EQ(font, control.Font());
    EXPECT_TRUE(SetPropValue(font, "Charset", "GB2312_CHARSET"));
    EXPECT_EQ(control.Font()->Charset(), GB2312_CHARSET);
    EXPECT_EQ(GetPropValue(font, "Charset").AsInteger(), 134);

    TFont other;
    other.SetName("SimSun");
    // Assigning copies the values into the control's existing font, which keeps its own address.
    EXPECT_TRUE(SetObjectProp(&control, "Font", &other));
    EXPECT_EQ(control.Font()->Name(), "SimSun");
    EXPECT_NE(control.Font(), &other);  // copied, not taken

    TStringList lines;
    lines.Add("a");
    EXPECT_TRUE(SetObjectProp(&control, "Items", &lines));  // a TStringList is a TStrings
    EXPECT_EQ(control.Items()->Text(), "a\r\n");
    // A string list does not fit the TFont property.
    EXPECT_THROW(SetObjectProp(&control, "Font", &lines), EPropertyError);
}

TEST(Properties, OrdinalPropertiesAsNumbers) {
    TTestControl control(nullptr);
    // SetOrdProp writes the raw ordinal, so 0 turns Visible off.
    EXPECT_TRUE(SetOrdProp(&control, "Visible", 0));
    EXPECT_FALSE(control.Visible());
    EXPECT_TRUE(SetOrdProp(&control, "Align", alLeft));
    EXPECT_EQ(control.Align(), alLeft);
    EXPECT_EQ(GetOrdProp(&control, "Cursor"), crDefault);
}

TEST(Properties, IdentifierLookups) {
    // Lookup by name ignores case and gives nullopt for an unknown name. When a value has two
    // names, IntToIdent returns the first.
    EXPECT_EQ(IdentToInt(ColorType(), "clred"), clRed);
    EXPECT_EQ(IdentToInt(ColorType(), "clNoSuch"), std::nullopt);
    EXPECT_EQ(IntToIdent(ColorType(), clBtnFace), "clBtnFace");
    EXPECT_EQ(IntToIdent(ColorType(), 0xC0C0C0), "clSilver");  // first of two names
    EXPECT_EQ(IntToIdent(ColorType(), 0x123456), std::nullopt);
    EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
    EXPECT_EQ(IdentToInt(CursorType(), "crHourGlass"), -11);
    EXPECT_EQ(IdentToInt(FontCharsetType(), "CHINESEBIG5_CHARSET"), 136);
    EXPECT_EQ(IdentToInt(FontCharsetType(), "DEFAULT_CHARSET"), 1);
    EXPECT_EQ(IdentToInt(FontCharsetType(), "ANSI_CHARSET"), 0);
    // 5 is bits 0 and 2, bold and underline, and true wraps the list in brackets.
    EXPECT_EQ(SetToString(FontStylesType(), 5, true), "[fsBold,fsUnderline]");
}

namespace {

// The accessors read and write a string, but the registration below declares the property as an
// integer.
class TMisdeclared : public TPersistent {
    QVR_CLASS(TMisdeclared, TPersistent)

  public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }

  private:
    std::string text_;
};

QVR_PUBLISHED(TMisdeclared, p) {
    p.Property("Text", IntegerType(), &TMisdeclared::Text, &TMisdeclared::SetText);
}

}  // namespace

// The test expects the lookup of the class record itself to throw std::logic_error because of the
// mismatched registration.
TEST(Properties, ATypeThatDoesNotFitItsAccessorsIsAProgrammingError) {
    EXPECT_THROW(TMisdeclared::StaticClass(), std::logic_error);
}
