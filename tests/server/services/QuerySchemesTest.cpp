/*
 * Checks the saved query schemes in the company database. InsertScheme, RenameScheme and
 * DeleteScheme return an empty string on success and an error text otherwise. ListSchemes returns
 * one user's schemes for one program. A scheme is keyed by name, user and program, and its text is
 * stored and returned unchanged, control characters included.
 */
#include "server/services/QuerySchemes.h"

#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using server::QueryScheme;
using server::SchemeKey;

// A grid-page scheme: row limit, character 7, then rows ended by character 8.
const std::string kGridText = "500\x07分类方式\r\n等于\r\n1\r\nAND\x08";

class QuerySchemesTest : public ServerFixture {
  protected:
    // Builds a PTCI08 scheme with a fixed creation date and active page 0. The key fields are
    // name, user and program, in that order.
    static QueryScheme Scheme(std::string name, std::string text = kGridText, std::string user = "U1") {
        return {{std::move(name), std::move(user), "PTCI08"}, "20240209", std::move(text), 0};
    }

    std::vector<std::string> Names(const char* user = "U1") {
        std::vector<std::string> names;
        for (const QueryScheme& scheme : server::ListSchemes(*company_, user, "PTCI08"))
            names.push_back(scheme.key.name);
        return names;
    }
};

TEST_P(QuerySchemesTest, SavedSchemesComeBackWhole) {
    // U2's scheme under the same program is stored but not listed for U1.
    EXPECT_EQ(server::InsertScheme(*company_, Scheme("方案一"), false), "");
    EXPECT_EQ(server::InsertScheme(*company_, Scheme("Other user", kGridText, "U2"), false), "");
    const auto schemes = server::ListSchemes(*company_, "U1", "PTCI08");
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(schemes[0].key.name, "方案一");
    EXPECT_EQ(schemes[0].key.user, "U1");
    EXPECT_EQ(schemes[0].createDate, "20240209");
    EXPECT_EQ(schemes[0].text, kGridText);
    EXPECT_EQ(schemes[0].activePage, 0);
}

TEST_P(QuerySchemesTest, AnExistingNameIsReplacedOnlyWhenAsked) {
    ASSERT_EQ(server::InsertScheme(*company_, Scheme("A"), false), "");
    // A second insert under an existing key fails and leaves the stored text as it was. Only with
    // the replace flag set to true does the new text take its place.
    EXPECT_NE(server::InsertScheme(*company_, Scheme("A", "1000\x07"), false), "");
    EXPECT_EQ(server::ListSchemes(*company_, "U1", "PTCI08")[0].text, kGridText);
    EXPECT_EQ(server::InsertScheme(*company_, Scheme("A", "1000\x07"), true), "");
    EXPECT_EQ(server::ListSchemes(*company_, "U1", "PTCI08")[0].text, "1000\x07");
}

TEST_P(QuerySchemesTest, NamesLongerThanTwentyCharactersAreRefused) {
    // A name of 21 characters is one over the limit, and the failed insert stores nothing.
    EXPECT_NE(server::InsertScheme(*company_, Scheme(std::string(21, 'x')), false), "");
    EXPECT_TRUE(Names().empty());
}

TEST_P(QuerySchemesTest, DeleteAndRename) {
    ASSERT_EQ(server::InsertScheme(*company_, Scheme("A"), false), "");
    ASSERT_EQ(server::InsertScheme(*company_, Scheme("B"), false), "");
    // Renaming onto an existing name, or renaming a missing scheme, fails. Names then list in name
    // order, B before C. A second delete of the same key fails because nothing matches.
    EXPECT_NE(server::RenameScheme(*company_, {"A", "U1", "PTCI08"}, {"B", "U1", "PTCI08"}), "");
    EXPECT_NE(server::RenameScheme(*company_, {"X", "U1", "PTCI08"}, {"Y", "U1", "PTCI08"}), "");
    EXPECT_EQ(server::RenameScheme(*company_, {"A", "U1", "PTCI08"}, {"C", "U1", "PTCI08"}), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(server::DeleteScheme(*company_, {"B", "U1", "PTCI08"}), "");
    EXPECT_NE(server::DeleteScheme(*company_, {"B", "U1", "PTCI08"}), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, QuerySchemesTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
