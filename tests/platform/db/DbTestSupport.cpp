/*
 * Builds the fixtures shared by the data-layer tests: an in-memory provider whose "pvdMain" table
 * has a two-column key and generated rows, a test base that connects a client dataset to that
 * provider through a socket connection, and helpers for a local dataset, for appending rows and
 * for reading one column. KeyOf yields the same key values that MakeProvider stores, so a test can
 * address row i without reading it back. ProviderTest leaves its dataset closed, so each test
 * opens it when it needs to.
 */
#include "tests/platform/db/DbTestSupport.h"

#include "platform/core/NumberText.h"
#include "platform/db/Field.h"

#include <cstdio>

namespace dbtest {

using namespace platform;

// Formats "A" plus five zero-padded digits, so row 42 gives "A00042". The buffer holds those six
// characters and the terminator, and only the first six are widened. The first key part is always
// "1".
std::vector<Variant> KeyOf(int row) {
    char code[8];
    std::snprintf(code, sizeof code, "A%05d", row);
    return {Variant(u"1"), Variant(std::u16string(code, code + 6))};
}

std::shared_ptr<MemoryProvider> MakeProvider(int rows) {
    auto provider = std::make_shared<MemoryProvider>();
    // The two fields flagged true are required and form the key given to AddTable. MR002's size of
    // 6 matches the six characters that KeyOf produces.
    const std::vector<TFieldDef> defs{TFieldDef("MR001", ftString, 1, true),
                                      TFieldDef("MR002", ftString, 6, true), TFieldDef("MR003", ftString, 10),
                                      TFieldDef("QTY", ftInteger), TFieldDef("PRICE", ftFloat)};
    provider->AddTable("pvdMain", defs, {"MR001", "MR002"});
    for (int i = 1; i <= rows; ++i) {
        std::vector<Variant> key = KeyOf(i);
        std::u16string name = u"名";
        // IntToStr yields ASCII digits, so each byte widens to char16_t unchanged. Row 12 gives
        // the prefix character followed by "12".
        for (char c : IntToStr(i)) name += static_cast<char16_t>(c);
        // PRICE uses floating division, so row 3 stores 1.5.
        provider->AddRow("pvdMain", {key[0], key[1], Variant(name), Variant(i), Variant(i / 2.0)});
    }
    return provider;
}

// owner_ is declared before the raw pointers, so it already exists when the connection and the
// dataset are created with it as their owner. The fixture never deletes connection_ or cds_
// itself.
ProviderTest::ProviderTest(int rows)
    : owner_(std::make_unique<TComponent>(nullptr)), provider_(MakeProvider(rows)) {
    connection_ = new TSocketConnection(owner_.get());
    // The provider is handed to the connection wrapped in a Variant. The provider name set below
    // must match the table name passed to AddTable in MakeProvider.
    connection_->SetAppServer(Variant(provider_));
    cds_ = new TClientDataSet(owner_.get());
    cds_->SetName("cdsMain");
    cds_->SetRemoteServer(connection_);
    cds_->SetProviderName("pvdMain");
}

// The dataset has no owner, so the returned unique_ptr is its only holder. Its fields are only
// defined here, and CreateDataSet must run before any Append.
std::unique_ptr<TClientDataSet> MakeLocalDataSet() {
    auto dataSet = std::make_unique<TClientDataSet>(nullptr);
    dataSet->SetName("cdsLocal");
    dataSet->FieldDefs()->Add("CODE", ftString, 6);
    dataSet->FieldDefs()->Add("NAME", ftString, 10);
    dataSet->FieldDefs()->Add("QTY", ftInteger);
    dataSet->FieldDefs()->Add("PRICE", ftFloat);
    return dataSet;
}

// Each row goes through Append, three setters and Post, so the dataset must be open. PRICE is
// never set, and if a Post throws, the remaining rows are not appended.
void AppendRows(TDataSet& dataSet, const std::vector<std::tuple<std::string, std::string, int>>& rows) {
    for (const auto& [code, name, qty] : rows) {
        dataSet.Append();
        dataSet.FieldByName("CODE")->SetAsString(code);
        dataSet.FieldByName("NAME")->SetAsString(name);
        dataSet.FieldByName("QTY")->SetAsInteger(qty);
        dataSet.Post();
    }
}

// Reads rows in the active index order, starting from First and stopping at Eof. An empty dataset
// gives an empty vector, and the cursor is moved, so callers must reposition afterwards.
std::vector<std::string> Column(TDataSet& dataSet, const std::string& field) {
    std::vector<std::string> values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values.push_back(dataSet.FieldByName(field)->AsString());
    return values;
}

}  // namespace dbtest
