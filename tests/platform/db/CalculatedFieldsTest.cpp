// Calculated fields, and reading other rows for display without moving.
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringFields.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

/// Persistent fields QTY, PRICE and the calculated TOTAL = QTY * PRICE, plus the internal
/// calculated SEL.
class CalculatedFieldsTest : public ::testing::Test {
  protected:
    // Each field gets the dataset as its owner and is bound to it with SetDataSet. This must
    // happen before CreateDataSet, which builds the table from these persistent fields. TOTAL is
    // recalculated by OnCalcFields, and SEL, as an internal calculated field, is stored with the
    // row.
    CalculatedFieldsTest() : dataSet_(std::make_unique<TClientDataSet>(nullptr)) {
        auto* qty = new TIntegerField(dataSet_.get());
        qty->SetFieldName("QTY");
        qty->SetDataSet(dataSet_.get());
        auto* price = new TFloatField(dataSet_.get());
        price->SetFieldName("PRICE");
        price->SetDataSet(dataSet_.get());
        auto* total = new TFloatField(dataSet_.get());
        total->SetFieldName("TOTAL");
        total->SetFieldKind(fkCalculated);
        total->SetDataSet(dataSet_.get());
        auto* selected = new TStringField(dataSet_.get());
        selected->SetFieldName("SEL");
        selected->SetSize(1);
        selected->SetFieldKind(fkInternalCalc);
        selected->SetDataSet(dataSet_.get());
        dataSet_->OnCalcFields = [](TDataSet* dataSet) {
            const TField* qtyField = dataSet->FieldByName("QTY");
            // With QTY null, TOTAL is left unset instead of being computed from a null value.
            if (!qtyField->IsNull())
                dataSet->FieldByName("TOTAL")->SetAsFloat(qtyField->AsInteger() *
                                                          dataSet->FieldByName("PRICE")->AsFloat());
        };
        dataSet_->CreateDataSet();
        // Five rows with QTY 1..5 and PRICE 10, so TOTAL is 10, 20, 30, 40 and 50.
        for (int i = 1; i <= 5; ++i) {
            dataSet_->Append();
            dataSet_->FieldByName("QTY")->SetAsInteger(i);
            dataSet_->FieldByName("PRICE")->SetAsFloat(10.0);
            dataSet_->Post();
        }
        dataSet_->First();
    }

    std::unique_ptr<TClientDataSet> dataSet_;
};

TEST_F(CalculatedFieldsTest, ComputedForTheCurrentRowAndWhileEditing) {
    EXPECT_EQ(dataSet_->FieldByName("TOTAL")->AsFloat(), 10.0);
    dataSet_->Next();
    EXPECT_EQ(dataSet_->FieldByName("TOTAL")->AsFloat(), 20.0);
    dataSet_->Edit();
    dataSet_->FieldByName("QTY")->SetAsInteger(7);
    // Setting QTY while editing runs the calculation again at once: 7 * 10 = 70.
    EXPECT_EQ(dataSet_->FieldByName("TOTAL")->AsFloat(), 70.0);
    EXPECT_EQ(dataSet_->State(), dsEdit);  // calculating is a passing state
}

TEST_F(CalculatedFieldsTest, InternalCalculatedValuesAreKeptWithTheRow) {
    dataSet_->Edit();
    dataSet_->FieldByName("SEL")->SetAsString("Y");
    dataSet_->Post();
    dataSet_->Next();
    dataSet_->Prior();
    // After moving away and back, the value posted to SEL still reads "Y".
    EXPECT_EQ(dataSet_->FieldByName("SEL")->AsString(), "Y");
}

TEST_F(CalculatedFieldsTest, TheCalculationCannotWriteDataFields) {
    // The handler writes a data field; running it during the Next scroll must raise
    // EDatabaseError.
    dataSet_->OnCalcFields = [](TDataSet* dataSet) { dataSet->FieldByName("QTY")->SetAsInteger(0); };
    EXPECT_THROW(dataSet_->Next(), EDatabaseError);
}

TEST_F(CalculatedFieldsTest, GridReadsOtherRowsWithoutScrolling) {
    int scrolls = 0;
    dataSet_->BeforeScroll = [&](TDataSet*) { ++scrolls; };
    dataSet_->AfterScroll = [&](TDataSet*) { ++scrolls; };
    std::vector<double> totals;
    std::vector<int> recNos;
    // SetActiveRow switches field reads to a buffered row without moving the cursor, so no scroll
    // events fire; RecNo follows the active row.
    for (int row = 0; row < dataSet_->BufferRowCount(); ++row) {
        dataSet_->SetActiveRow(row);
        totals.push_back(dataSet_->FieldByName("TOTAL")->AsFloat());
        recNos.push_back(dataSet_->RecNo());
    }
    // -1 goes back to the cursor row, which is still row 1.
    dataSet_->SetActiveRow(-1);
    EXPECT_EQ(totals, (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(recNos, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(dataSet_->RecNo(), 1);
    EXPECT_EQ(dataSet_->FieldByName("QTY")->AsInteger(), 1);
}

TEST_F(CalculatedFieldsTest, TheRowBeingInsertedIsARowOfTheGrid) {
    // Inserting at row 3 adds a sixth buffer row. The new row sits at buffer index 2 (counted from
    // 0), and the old row 3 moves to index 3.
    dataSet_->SetRecNo(3);
    dataSet_->Insert();
    dataSet_->FieldByName("QTY")->SetAsInteger(100);
    EXPECT_EQ(dataSet_->BufferRowCount(), 6);
    EXPECT_EQ(dataSet_->CurrentBufferRow(), 2);
    dataSet_->SetActiveRow(3);
    EXPECT_EQ(dataSet_->FieldByName("QTY")->AsInteger(), 3);
    dataSet_->SetActiveRow(2);
    EXPECT_EQ(dataSet_->FieldByName("QTY")->AsInteger(), 100);
    // The row being inserted has no record number, so RecNo reads 0.
    EXPECT_EQ(dataSet_->RecNo(), 0);
    dataSet_->SetActiveRow(-1);
    // Cancel drops the new row, and the cursor is back on the old row 3.
    dataSet_->Cancel();
    EXPECT_EQ(dataSet_->FieldByName("QTY")->AsInteger(), 3);
}

}  // namespace
}  // namespace platform
