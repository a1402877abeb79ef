/*
 * Builds, for every search test, a shown form with a six-row client dataset, a data source, a grid
 * over it and a search dialog bound to that grid. Find packs one request for the dialog's Locate,
 * and Code reads CODE on whichever row the dataset's cursor then rests. The rows are appended and
 * the cursor is sent back to the first row before the grid and dialog are attached, so each test
 * starts its search on row 1.
 */
#include "tests/framework/query/SearchFixture.h"

#include "platform/core/CodePage.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/wwDBGrid.h"

namespace framework::testing {

using namespace platform;

SearchTest::SearchTest() {
    cds = new TClientDataSet(&form);
    cds->FieldDefs()->Add("CODE", ftString, 6);
    cds->FieldDefs()->Add("NAME", ftString, 20);
    cds->FieldDefs()->Add("QTY", ftInteger);
    cds->FieldDefs()->Add("HIDE", ftString, 6);
    cds->CreateDataSet();
    cds->FieldByName("CODE")->SetDisplayLabel("Code");
    cds->FieldByName("NAME")->SetDisplayLabel("Name");
    cds->FieldByName("QTY")->SetDisplayLabel("Amount");
    cds->FieldByName("HIDE")->SetDisplayLabel("Hidden");
    cds->FieldByName("HIDE")->SetVisible(false);
    // The grid shows QTY through this handler, so 10 appears as "#10" while the stored value stays
    // 10.
    cds->FieldByName("QTY")->OnGetText = [](TField* field, std::string& text, bool) {
        text = "#" + field->AsString();
    };
    // The fifth name is GB-encoded bytes, which puts multi-byte text among the ASCII names for the
    // searches.
    const std::string chinese = WideToMultiByte(kCodePageGb, Utf8ToWide("直销")).value();
    int qty = 10;
    for (const char* name : {"Alpha", "beta", "Gamma ray", "alphabet", chinese.c_str(), "Delta"}) {
        cds->Append();
        // qty runs from 10 to 60, so qty / 10 numbers the codes R01 to R06.
        cds->FieldByName("CODE")->SetAsString("R0" + std::to_string(qty / 10));
        cds->FieldByName("NAME")->SetAsString(name);
        cds->FieldByName("QTY")->SetAsInteger(qty);
        cds->FieldByName("HIDE")->SetAsString("ALPHA");
        cds->Post();
        qty += 10;
    }
    cds->First();
    ds = new TDataSource(&form);
    ds->SetDataSet(cds);
    grid = new TwwDBGrid(&form);
    grid->SetParent(&form);
    grid->SetDataSource(ds);
    search = new TqvSearchDialog(&form);
    search->SetSearchGrid(grid);
    form.Show();
}

SearchTest::~SearchTest() = default;

bool SearchTest::Find(const std::string& text, TSearchDirection direction, bool fromBeginning,
                      const std::string& field) {
    TSearchRequest request;
    request.fieldName = field;
    request.text = text;
    request.direction = direction;
    request.fromBeginning = fromBeginning;
    return search->Locate(request);
}

std::string SearchTest::Code() const {
    return cds->FieldByName("CODE")->AsString();
}

}  // namespace framework::testing
