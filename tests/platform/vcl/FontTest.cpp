/*
 * Tests TFont: its default values, how point size and pixel height convert into each other,
 * OnChange firing only when a value really changes, Assign copying every attribute with a single
 * notification, and reading and writing its properties by name, with enums given as their
 * identifiers.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/StringList.h"

using namespace platform;

TEST(Font, Defaults) {
    const TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(font.Pitch(), fpDefault);
    EXPECT_TRUE(font.Style().Empty());
}

TEST(Font, SizeAndHeightFollowEachOther) {
    struct Case {
        int32_t size;
        int32_t height;
    };
    // The pairs follow height = -round(size * 96 / 72). For example 10 gives 13.33, read as -13,
    // and size 0 gives height 0.
    const Case bySize[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {0, 0}};
    for (const Case& c : bySize) {
        TFont font;
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.size;
    }
    TFont font;
    // -16 converts back to size 12, the reverse of the last pair above.
    font.SetHeight(-16);
    EXPECT_EQ(font.Size(), 12);
    font.SetHeight(20);  // cell height: the size reads negative, as on Windows
    EXPECT_EQ(font.Size(), -15);
}

TEST(Font, ChangesAreAnnounced) {
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &font);
        ++changes;
    };
    font.SetName("SimSun");
    // Setting the same name again is not a change. Together with the ignored empty name, this
    // leaves six announcements: the first SetName, then charset, style, colour, size and pitch.
    font.SetName("SimSun");
    font.SetName("");  // ignored
    font.SetCharset(GB2312_CHARSET);
    font.SetStyle({fsBold});
    font.SetColor(clRed);
    font.SetSize(9);
    font.SetPitch(fpFixed);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(font.Name(), "SimSun");
}

TEST(Font, AssignCopiesEverythingAndAnnouncesOnce) {
    TFont source;
    source.SetName("SimSun");
    source.SetSize(9);
    source.SetColor(clNavy);
    source.SetStyle({fsItalic, fsUnderline});
    source.SetCharset(CHINESEBIG5_CHARSET);
    source.SetPitch(fpVariable);

    TFont target;
    int changes = 0;
    target.OnChange = [&](TObject*) { ++changes; };
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.Name(), "SimSun");
    EXPECT_EQ(target.Size(), 9);
    EXPECT_EQ(target.Color(), clNavy);
    EXPECT_EQ(target.Style(), (TFontStyles{fsItalic, fsUnderline}));
    EXPECT_EQ(target.Charset(), CHINESEBIG5_CHARSET);
    EXPECT_EQ(target.Pitch(), fpVariable);

    target.Assign(source);  // nothing new
    EXPECT_EQ(changes, 1);

    const TStringList lines;
    // A string list is not a font, so Assign refuses it with EConvertError.
    EXPECT_THROW(target.Assign(lines), EConvertError);
}

TEST(Font, PublishedForThePropertyWalkers) {
    TFont font;
    EXPECT_TRUE(SetPropValue(&font, "Name", "SimSun"));
    // Enum properties accept their identifier as a string.
    EXPECT_TRUE(SetPropValue(&font, "Charset", "CHINESEBIG5_CHARSET"));
    EXPECT_TRUE(SetPropValue(&font, "Color", "clMaroon"));
    EXPECT_TRUE(SetPropValue(&font, "Pitch", "fpFixed"));
    EXPECT_TRUE(SetPropValue(&font, "Size", 11));
    EXPECT_EQ(font.Name(), "SimSun");
    EXPECT_EQ(font.Charset(), 136);
    EXPECT_EQ(font.Color(), clMaroon);
    EXPECT_EQ(font.Pitch(), fpFixed);
    // Size 11 gives 11 * 96 / 72 = 14.67, which reads back as height -15.
    EXPECT_EQ(GetPropValue(&font, "Height").AsInteger(), -15);
    EXPECT_EQ(GetPropInfo(&font, "Charset")->type->name, "TFontCharset");
}
