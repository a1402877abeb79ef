// pvdColor: the key of each main row with the attribute texts of its colour components.
#include "server/module/ColorProvider.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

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

TEST_P(ColorProviderTest, AConditionOutsideTheGuardFailsTheRead) {
    StoreDocument(
        "<colormanager><head><component name=\"gdHead\" enable=\"Y\">"
        "<condition value=\"MR001 IN (SELECT NH001 FROM ADMNH)\" colorx=\"1\" bkcolor=\"1\"/>"
        "</component></head></colormanager>");
    EXPECT_THROW(Rows(Connected()), platform::EOleError);
}

INSTANTIATE_TEST_SUITE_P(Backends, ColorProviderTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
