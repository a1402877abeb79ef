/*
 * Checks per-user settings. SetUserDefine stores either one item under a setting/item path or a
 * whole XML document under the path '.'. GetUserDefine reads a setting back as XML, preferring the
 * program's own rows over kEveryProgram rows. SetUserDefine returns an empty string on success and
 * an error text on failure. GetUserDefine returns nullopt when nothing is stored for that user and
 * setting.
 */
#include "server/services/UserSettings.h"

#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using server::kEveryProgram;

// A whole document whose root element names the setting, written with the path '.'.
constexpr const char* kNumberDocument =
    "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>False</QuantityFieldAutoZero>  "
    "<QuantityFieldThousand>True</QuantityFieldThousand>  <MoneyFieldAutoZero>True</MoneyFieldAutoZero>  "
    "<MoneyFieldThousand>True</MoneyFieldThousand></NumberFieldsSetting>";

class UserSettingsTest : public ServerFixture {
  protected:
    UserSettingsTest() { Write(*system_, "INSERT INTO QVRMA (MA001) VALUES ('U1'), ('U2')"); }

    // Set writes for any program, kEveryProgram included. Get always reads as PTCI08, so it sees
    // both that program's rows and the shared ones.
    std::string Set(std::string_view program, std::string_view path, std::string_view value,
                    const char* user = "U1") {
        return server::SetUserDefine(*system_, kCompanyId, user, program, path, value);
    }
    std::optional<std::string> Get(const char* setting, const char* user = "U1") {
        return server::GetUserDefine(*system_, kCompanyId, user, "PTCI08", setting);
    }
};

TEST_P(UserSettingsTest, ItemsReadBackAsADocument) {
    // Writing the same item twice replaces its value. The document built on read escapes < and &
    // in values. Another setting name, or the same setting for another user, reads nothing.
    EXPECT_EQ(Set(kEveryProgram, "InputSettings002/IsKeepOnAdd", "False"), "");
    EXPECT_EQ(Set(kEveryProgram, "InputSettings002/Extra", "a<b & c"), "");
    EXPECT_EQ(Set(kEveryProgram, "InputSettings002/IsKeepOnAdd", "True"), "");
    EXPECT_EQ(
        Get("InputSettings002"),
        "<InputSettings002><Extra>a&lt;b &amp; c</Extra><IsKeepOnAdd>True</IsKeepOnAdd></InputSettings002>");
    EXPECT_EQ(Get("InputSettings001"), std::nullopt);
    EXPECT_EQ(Get("InputSettings002", "U2"), std::nullopt);
}

TEST_P(UserSettingsTest, TheProgramsOwnSettingComesBeforeTheOneForEveryProgram) {
    EXPECT_EQ(Set(kEveryProgram, "InputSettings003/IsColorManage", "False"), "");
    EXPECT_EQ(Get("InputSettings003"),
              "<InputSettings003><IsColorManage>False</IsColorManage></InputSettings003>");
    // Once a PTCI08 row exists for the item, it wins over the kEveryProgram value.
    EXPECT_EQ(Set("PTCI08", "InputSettings003/IsColorManage", "True"), "");
    EXPECT_EQ(Get("InputSettings003"),
              "<InputSettings003><IsColorManage>True</IsColorManage></InputSettings003>");
}

TEST_P(UserSettingsTest, AWholeDocumentIsNamedByItsRootAndReplacesTheSetting) {
    // The setting name is taken from the document's root element. The text is kept exactly,
    // including the declaration and the comment. A second whole write replaces the first.
    EXPECT_EQ(Set(kEveryProgram, ".", std::string("<?xml version=\"1.0\"?><!-- saved -->") + kNumberDocument),
              "");
    EXPECT_EQ(Get("NumberFieldsSetting"),
              std::string("<?xml version=\"1.0\"?><!-- saved -->") + kNumberDocument);
    EXPECT_EQ(Set(kEveryProgram, ".", kNumberDocument), "");
    EXPECT_EQ(Get("NumberFieldsSetting"), kNumberDocument);
    // Items of a setting kept whole would never be read.
    EXPECT_NE(Set(kEveryProgram, "NumberFieldsSetting/MoneyFieldThousand", "False"), "");
}

TEST_P(UserSettingsTest, MalformedRequestsAnswerAnErrorText) {
    // Refused: a path without a slash, an empty setting or item, a setting name with a space, an
    // item with markup, a '.' value that is not a document or holds only a comment, and a user not
    // in QVRMA. The check after the loop shows that none of them writes a row.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"U1", "InputSettings002", "True"},     {"U1", "InputSettings002/", "True"},
        {"U1", "/IsKeepOnAdd", "True"},         {"U1", "Input Settings/IsKeepOnAdd", "True"},
        {"U1", "InputSettings002/<x>", "True"}, {"U1", ".", "no document"},
        {"U1", ".", "<!-- only a comment -->"}, {"NOUSER", "InputSettings002/IsKeepOnAdd", "True"},
    };
    for (const auto& [user, path, value] : cases) EXPECT_NE(Set("PTCI08", path, value, user), "") << path;
    EXPECT_TRUE(Texts(*system_, "SELECT ITEM FROM USER_SETTINGS").empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, UserSettingsTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
