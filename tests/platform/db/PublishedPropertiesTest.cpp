// Datasets, fields, data sources and connections through the property system, as the framework
// reaches them by name.
#include "platform/db/DataSource.h"
#include "platform/db/NumericFields.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/StringFields.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Properties.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

// Ten event properties that are saved, cleared and restored by name. The array's order only pairs
// each name with its saved value.
constexpr std::array<const char*, 10> kDataSetEvents = {
    "AfterEdit",    "AfterInsert", "AfterOpen",  "AfterPost",    "BeforeEdit",
    "BeforeInsert", "BeforeOpen",  "BeforePost", "BeforeScroll", "AfterScroll"};

// InheritsFrom goes by class-name strings and follows the chain up to TComponent.
TEST(PublishedPropertiesTest, ClassChains) {
    TwwClientDataSet dataSet(nullptr);
    EXPECT_TRUE(dataSet.InheritsFrom("TClientDataSet"));
    EXPECT_TRUE(dataSet.InheritsFrom("TDataSet"));
    EXPECT_TRUE(dataSet.InheritsFrom("TComponent"));
    TFloatField field(nullptr);
    EXPECT_TRUE(field.InheritsFrom("TNumericField"));
    EXPECT_EQ(field.ClassName(), "TFloatField");
    TwwDataSource source(nullptr);
    EXPECT_TRUE(source.InheritsFrom("TDataSource"));
}

TEST(PublishedPropertiesTest, DataSetEventsCanBeSavedClearedAndRestoredByName) {
    TClientDataSet dataSet(nullptr);
    int posts = 0;
    // The event carries a name next to its handler, and GetMethodProp(...).Code() later returns
    // that name.
    dataSet.BeforePost = TDataSetNotifyEvent(&dataSet, "cdsMainBeforePost", [&](TDataSet*) { ++posts; });

    std::vector<TMethod> saved;
    // Each event is read before it is cleared, so saved[i] belongs to kDataSetEvents[i].
    // SetMethodProp returns true for each of these names.
    for (const char* name : kDataSetEvents) {
        saved.push_back(GetMethodProp(&dataSet, name));
        EXPECT_TRUE(SetMethodProp(&dataSet, name, TMethod()));
    }
    // Setting an empty TMethod leaves the event unset, and an unset event converts to false.
    EXPECT_FALSE(dataSet.BeforePost);
    // Restoring sets back only what was read; AfterPost was never assigned and stays empty.
    for (size_t i = 0; i < kDataSetEvents.size(); ++i) SetMethodProp(&dataSet, kDataSetEvents[i], saved[i]);
    EXPECT_EQ(GetMethodProp(&dataSet, "BeforePost").Code(), "cdsMainBeforePost");
    EXPECT_FALSE(dataSet.AfterPost);
    // The restored event still calls the original lambda.
    dataSet.BeforePost(&dataSet);
    EXPECT_EQ(posts, 1);
}

TEST(PublishedPropertiesTest, ClientDataSetSettings) {
    // Both components have owner as their owner. The connection is deleted early to check that the
    // dataset lets go of it.
    TComponent owner(nullptr);
    auto* connection = new TSocketConnection(&owner);
    auto* dataSet = new TwwClientDataSet(&owner);
    EXPECT_TRUE(SetPropValue(dataSet, "ProviderName", Variant("pvdMain")));
    EXPECT_TRUE(SetPropValue(dataSet, "PacketRecords", Variant(40)));
    // Object-valued properties go through SetObjectProp, not SetPropValue.
    EXPECT_TRUE(SetObjectProp(dataSet, "RemoteServer", connection));
    EXPECT_EQ(dataSet->ProviderName(), "pvdMain");
    EXPECT_EQ(dataSet->PacketRecords(), 40);
    EXPECT_EQ(dataSet->RemoteServer(), connection);
    EXPECT_TRUE(SetPropValue(dataSet, "ValidateWithMask", Variant(true)));
    EXPECT_TRUE(dataSet->ValidateWithMask());
    // ControlType is an object property holding a TStrings. Adding to the object returned changes
    // the dataset's own list, which ControlType()->Count() then reports.
    auto* controlType = dynamic_cast<TStrings*>(GetObjectProp(dataSet, "ControlType"));
    ASSERT_NE(controlType, nullptr);
    controlType->Add("MR001;CustomEdit;cboMR001G");
    EXPECT_EQ(dataSet->ControlType()->Count(), 1);

    delete connection;  // the dataset forgets it
    EXPECT_EQ(dataSet->RemoteServer(), nullptr);
}

TEST(PublishedPropertiesTest, FieldSettingsByName) {
    TClientDataSet dataSet(nullptr);
    auto* field = new TFloatField(&dataSet);
    field->SetFieldName("FLAG");
    field->SetDataSet(&dataSet);
    // Values pass as Variants; the label text and display format come back unchanged.
    EXPECT_TRUE(SetPropValue(field, "DisplayLabel", Variant("标识")));
    EXPECT_TRUE(SetPropValue(field, "DisplayWidth", Variant(8)));
    EXPECT_TRUE(SetPropValue(field, "DisplayFormat", Variant("#,##0.00")));
    EXPECT_TRUE(SetPropValue(field, "Visible", Variant(false)));
    EXPECT_EQ(field->DisplayLabel(), "标识");
    EXPECT_EQ(field->DisplayWidth(), 8);
    EXPECT_EQ(field->DisplayFormat(), "#,##0.00");
    EXPECT_FALSE(field->Visible());
    // Enumerated properties read back as the text of their identifiers.
    EXPECT_EQ(GetPropValue(field, "FieldKind").AsString(), "fkData");
    EXPECT_EQ(GetPropValue(field, "DataType").AsString(), "ftFloat");
    // OnValidate is published on a float field and Size is not. A string field does publish Size,
    // which defaults to 20.
    EXPECT_TRUE(IsPublishedProp(field, "OnValidate"));
    EXPECT_FALSE(IsPublishedProp(field, "Size"));
    auto* name = new TStringField(&dataSet);
    EXPECT_EQ(GetPropValue(name, "Size").AsInteger(), 20);
}

TEST(PublishedPropertiesTest, DataSourceEventsByName) {
    TDataSource source(nullptr);
    int changes = 0;
    source.OnStateChange = TNotifyEvent(&source, "dsMainStateChange", [&](TObject*) { ++changes; });
    // Lookup ignores case: "onStateChange" finds OnStateChange.
    const TMethod saved = GetMethodProp(&source, "onStateChange");
    SetMethodProp(&source, "OnStateChange", TMethod());
    EXPECT_FALSE(source.OnStateChange);
    SetMethodProp(&source, "OnStateChange", saved);
    // After restoring, the TMethod read back compares equal to the one saved.
    EXPECT_TRUE(GetMethodProp(&source, "OnStateChange") == saved);
    // An event that was never assigned reads back as an empty TMethod.
    EXPECT_FALSE(GetMethodProp(&source, "OnDataChange"));
}

}  // namespace
}  // namespace platform
