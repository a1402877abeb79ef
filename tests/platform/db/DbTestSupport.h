#pragma once
// Shared pieces of the data layer's tests: a memory provider with a classification-like table, and
// a client dataset connected to it.

#include "platform/db/ClientDataSet.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/SocketConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dbtest {

/// "pvdMain": MR001 string(1) and MR002 string(6) (the key, both required), MR003 string(10),
/// QTY integer, PRICE float. Row i (from 1): "1", "A" + 5-digit i, u"名" + i, i, i / 2.
std::shared_ptr<platform::MemoryProvider> MakeProvider(int rows);
/// The key of row i.
std::vector<platform::Variant> KeyOf(int row);

/// An owner, a connection on a provider of `rows` rows and a client dataset "cdsMain" on
/// "pvdMain"; the dataset is not opened.
class ProviderTest : public ::testing::Test {
  protected:
    explicit ProviderTest(int rows = 10);

    std::unique_ptr<platform::TComponent> owner_;
    std::shared_ptr<platform::MemoryProvider> provider_;
    platform::TSocketConnection* connection_;
    platform::TClientDataSet* cds_;
};

/// A closed local dataset "cdsLocal" with fields CODE string(6), NAME string(10), QTY integer,
/// PRICE float, defined by FieldDefs; CreateDataSet opens it.
std::unique_ptr<platform::TClientDataSet> MakeLocalDataSet();
/// Appends rows (code, name, qty) and posts each.
void AppendRows(platform::TDataSet& dataSet,
                const std::vector<std::tuple<std::string, std::string, int>>& rows);
/// The values of a field over all rows, in the current order; the cursor ends on the last row.
std::vector<std::string> Column(platform::TDataSet& dataSet, const std::string& field);

}  // namespace dbtest
