// pvdColor: the key of each main row with the attribute texts of its colour components.
#include "server/module/ColorProvider.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"
#include "tests/support/TestEnv.h"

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

TEST_P(ColorProviderTest, AFailingConditionIsLoggedAndColoursNothing) {
    testsupport::TempDir installation;
    testsupport::writeFile(
        installation.file("registry.ini"),
        "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\nServerPath=" + installation.path() + "/\n");
    const testsupport::ScopedEnv registry("QVR_REGISTRY", installation.file("registry.ini"));
    StoreDocument(
        "<colormanager><head><component name=\"gdHead\" enable=\"Y\">"
        "<condition value=\"MR001 IN (SELECT NH001 FROM ADMNH)\" colorx=\"1\" bkcolor=\"1\"/>"
        "<condition value=\"MR001 = '2'\" colorx=\"255\" bkcolor=\"\"/>"
        "</component><component name=\"edMR003\" enable=\"Y\">"
        "<condition value=\"NOSUCH = 1\" colorx=\"1\" bkcolor=\"1\"/>"
        "</component></head></colormanager>");
    EXPECT_EQ(Rows(Connected()),
              (std::vector<std::string>{"1|A01||", "1|A02||", "2|B01|bkcolor=;colorx=255;msg=|"}));
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(installation.file("Log")))
        log += testsupport::readFile(entry.path().string()).value_or("");
    EXPECT_NE(log.find("MR001 IN (SELECT NH001 FROM ADMNH)"), std::string::npos) << log;
    EXPECT_NE(log.find("NOSUCH = 1"), std::string::npos) << log;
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
