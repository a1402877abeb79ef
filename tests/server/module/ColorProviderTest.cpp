// pvdColor: the key of each main row with the attribute texts of its colour components.
#include "server/module/ColorProvider.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"
#include "tests/support/TestEnv.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;
namespace wire = platform::wire;

constexpr const char* kDocument =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>"
    "<root><colormanager><head>"
    "<component name=\"gdHead\" enable=\"Y\">"
    "<condition value=\"MR001 = '2'\" colorx=\"255\" bkcolor=\"65535\" msg=\"类型\"/>"
    "<condition value=\"MR003 LIKE '北%'\" colorx=\"0\" bkcolor=\"16711680\"/>"
    "</component>"
    "<component name=\"edMR003\" enable=\"Y\">"
    "<condition value=\"$$CMSMR.MR002 = 'A02'\" colorx=\"128\" bkcolor=\"\" msg=\"\"/>"
    "</component>"
    "<component name=\"edMR004\" enable=\"y\"><condition value=\"1=1\" colorx=\"1\" "
    "bkcolor=\"1\"/></component>"
    "</head></colormanager></root>";

class ColorProviderTest : public ModuleFixture {
  protected:
    ColorProviderTest() {
        AddRow("1", "A01", "北京");
        AddRow("1", "A02", "上海");
        AddRow("2", "B01", "北海");
    }

    void StoreDocument(const std::string& document) {
        Write(*company_, "INSERT INTO ADMNH (NH001, NH003) VALUES ('PTCI08', ?)",
              {server::WideTextOf(document)});
    }

    /// Rows of kind 4 to colour, then rows of kind 5 whose pairs (or more) a costly condition counts
    /// for each row it looks at.
    static constexpr int kRowsToColour = 6000, kWorkRows = 75;

    /// The colour rows of those rows: the costly condition colours every row on gdHead, a cheap one
    /// the kind 5 rows on another component.
    std::vector<std::string> ColouredByCostly(const std::string& costly) {
        Write(*company_,
              "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                  std::to_string(kRowsToColour + kWorkRows) +
                  ") INSERT INTO CMSMR (MR001, MR002, FLAG, CREATOR, USR_GROUP) SELECT CASE WHEN x <= " +
                  std::to_string(kRowsToColour) +
                  " THEN '4' ELSE '5' END, 'S' || (10000 + x), 1, 'U1', 'G1' FROM n");
        StoreDocument(
            "<colormanager><head><component name=\"gdHead\" enable=\"Y\">"
            "<condition value=\"" +
            costly +
            "\" colorx=\"1\" bkcolor=\"\"/>"
            "</component><component name=\"edMR003\" enable=\"Y\">"
            "<condition value=\"MR001 = '5'\" colorx=\"2\" bkcolor=\"\"/>"
            "</component></head></colormanager>");
        // 20 million steps on SQLite; on PostgreSQL, which counts time, one second (the least).
        shared_->SetClientBudget({20'000'000, 64 * 1024});
        return Rows(Connected());
    }

    /// The rows of pvdColor, each value as text and joined by "|".
    static std::vector<std::string> Rows(const Variant& module, Variant* metaData = nullptr) {
        std::vector<Variant> args = {u"pvdColor", -1, 0, wire::kWithMetaData | wire::kReset};
        const Variant packet = OleCall(module, wire::kGetRecords, args);
        if (metaData) *metaData = packet[wire::kPacketMetaData];
        std::vector<std::string> rows;
        const Variant& data = packet[wire::kPacketRows];
        for (int i = data.LowBound(); i <= data.HighBound(); ++i) {
            std::string text;
            for (int c = 0; c <= data[i].HighBound(); ++c)
                text += (c ? "|" : "") + server::Utf8Of(data[i][c]);
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_P(ColorProviderTest, EachRowTakesTheFirstConditionItMeetsPerComponent) {
    StoreDocument(kDocument);
    const Variant module = Connected();
    Variant metaData;
    EXPECT_EQ(Rows(module, &metaData),
              (std::vector<std::string>{
                  "1|A01|bkcolor=16711680;colorx=0;msg=|",
                  "1|A02||bkcolor=;colorx=128;msg=", "2|B01|bkcolor=65535;colorx=255;msg=类型|"}));
    ASSERT_EQ(metaData.HighBound(), 3) << "the key and one column per enabled component";
    EXPECT_EQ(metaData[2][wire::kDefName].AsString(), "gdHead");
    EXPECT_EQ(metaData[3][wire::kDefName].AsString(), "edMR003");
}

TEST_P(ColorProviderTest, RowsFollowTheMainRequestUnlessAskedOtherwise) {
    StoreDocument(kDocument);
    const Variant module = Connected();
    OleCall(module, wire::kDataRequest, {u"pvdMain", Variant::ArrayOf({u"MR001 = '2'", u""})});
    EXPECT_EQ(Rows(module).size(), 1u);
    OleCall(module, wire::kDataRequest, {u"pvdColor", Variant::ArrayOf({u"", u"MR002 DESC"})});
    EXPECT_EQ(Rows(module).front().substr(0, 5), "2|B01");
    EXPECT_THROW(OleCall(module, wire::kDataRequest, {u"pvdColor", Variant::ArrayOf({u"1=1) OR (1=1", u""})}),
                 platform::EOleError);
}

TEST_P(ColorProviderTest, WithoutADocumentOnlyTheKeyComes) {
    EXPECT_EQ(Rows(Connected()), (std::vector<std::string>{"1|A01", "1|A02", "2|B01"}));
}

// A server installation of the test's own, whose alert log it reads.
class AlertLog {
  public:
    AlertLog() : registry_("QVR_REGISTRY", installation_.file("registry.ini")) {
        testsupport::writeFile(
            installation_.file("registry.ini"),
            "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\nServerPath=" + installation_.path() + "/\n");
    }

    /// Everything written to the log so far.
    std::string Text() const {
        std::string log;
        std::error_code none;  // no log yet: nothing written
        for (const auto& entry : std::filesystem::directory_iterator(installation_.file("Log"), none))
            log += testsupport::readFile(entry.path().string()).value_or("");
        return log;
    }

  private:
    testsupport::TempDir installation_;
    testsupport::ScopedEnv registry_;
};

TEST_P(ColorProviderTest, AFailingConditionIsLoggedAndColoursNothing) {
    const AlertLog alerts;
    StoreDocument(
        "<colormanager><head><component name=\"gdHead\" enable=\"Y\">"
        "<condition value=\"MR001 IN (SELECT NH001 FROM ADMNH)\" colorx=\"1\" bkcolor=\"1\"/>"
        "<condition value=\"MR001 = '2'\" colorx=\"255\" bkcolor=\"\"/>"
        "</component><component name=\"edMR003\" enable=\"Y\">"
        "<condition value=\"NOSUCH = 1\" colorx=\"1\" bkcolor=\"1\"/>"
        "</component></head></colormanager>");
    EXPECT_EQ(Rows(Connected()),
              (std::vector<std::string>{"1|A01||", "1|A02||", "2|B01|bkcolor=;colorx=255;msg=|"}));
    const std::string log = alerts.Text();
    EXPECT_NE(log.find("MR001 IN (SELECT NH001 FROM ADMNH)"), std::string::npos) << log;
    EXPECT_NE(log.find("NOSUCH = 1"), std::string::npos) << log;
}

bool HasCostlyColour(const std::string& row) {
    return row.find("|bkcolor=;colorx=1;") != std::string::npos;
}

// A condition too costly for even one batch is stopped there, logged, and colours nothing; the
// rows and the other conditions' colours come all the same. (PostgreSQL ends the transaction of a
// statement it stops, which the rows are read in too.)
TEST_P(ColorProviderTest, AConditionStoppedInItsFirstBatchColoursNothingAndTheReadGoesOn) {
    const AlertLog alerts;
    const std::string costly =
        "(SELECT COUNT(*) FROM CMSMR a, CMSMR b, CMSMR c, CMSMR d WHERE a.MR001 = '5' AND b.MR001 = '5' "
        "AND c.MR001 = '5' AND d.MR001 = '5' AND a.MR002 != CMSMR.MR002) > 0";
    const std::vector<std::string> rows = ColouredByCostly(costly);
    ASSERT_EQ(rows.size(), 3u + kRowsToColour + kWorkRows);
    EXPECT_EQ(std::ranges::count_if(rows, HasCostlyColour), 0);
    EXPECT_EQ(rows.back(),
              "5|S" + std::to_string(10000 + kRowsToColour + kWorkRows) + "||bkcolor=;colorx=2;msg=")
        << "the cheap condition went on";
    const std::string log = alerts.Text();
    EXPECT_NE(log.find(costly + "\": the statement was stopped"), std::string::npos) << log;
}

// A condition whose every batch keeps within a statement's budget, but that costs a good part of it
// for each batch of rows, gets no more over a reading than one statement would: it is switched off
// with an alert and colours none of the later rows, while a cheap condition goes on to the end.
TEST_P(ColorProviderTest, AConditionCostlyOverManyBatchesIsSwitchedOffForTheReading) {
    const AlertLog alerts;
    const std::string costly =
        "(SELECT COUNT(*) FROM CMSMR a, CMSMR b WHERE a.MR001 = '5' AND b.MR001 = '5' "
        "AND a.MR002 != CMSMR.MR002) > 0";
    const std::vector<std::string> rows = ColouredByCostly(costly);
    ASSERT_EQ(rows.size(), 3u + kRowsToColour + kWorkRows);
    EXPECT_FALSE(HasCostlyColour(rows[2 + kRowsToColour])) << "the costly condition coloured to the end";
    EXPECT_EQ(rows.back(),
              "5|S" + std::to_string(10000 + kRowsToColour + kWorkRows) + "||bkcolor=;colorx=2;msg=")
        << "the cheap condition went on";
    const std::string log = alerts.Text();
    EXPECT_NE(log.find(costly + "\": switched off"), std::string::npos) << log;
    // SQLite counts the work: the switch always comes after the same whole batches. PostgreSQL
    // counts time, each batch a small part of the second, the reading many times it.
    const auto coloured = std::ranges::count_if(rows, HasCostlyColour);
    if (GetParam().name == "SQLite") {
        EXPECT_EQ(coloured % server::ColorProvider::kBatchRows, 0) << coloured;
    }
    EXPECT_GE(coloured, static_cast<std::ptrdiff_t>(server::ColorProvider::kBatchRows));
    EXPECT_TRUE(std::all_of(rows.begin(), rows.begin() + coloured, HasCostlyColour));
}

TEST_P(ColorProviderTest, EveryRowIsColouredOnceAcrossBatches) {
    for (int i = 0; i < 100; ++i) AddRow("3", "R" + std::to_string(100 + i));
    StoreDocument(kDocument);
    const Variant module = Connected();
    std::vector<Variant> args = {u"pvdColor", 40, 0, wire::kWithMetaData | wire::kReset};
    const Variant first = OleCall(module, wire::kGetRecords, args);
    EXPECT_EQ(first[wire::kPacketRows].HighBound() + 1, 40);
    args = {u"pvdColor", -1, 0, 0};
    const Variant rest = OleCall(module, wire::kGetRecords, args);
    EXPECT_EQ(rest[wire::kPacketRows].HighBound() + 1, 63) << "every row comes exactly once, in order";
    EXPECT_EQ(server::Utf8Of(rest[wire::kPacketRows][62][1]), "R199");
}

INSTANTIATE_TEST_SUITE_P(Backends, ColorProviderTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
