// Com_Counter: the generic service calls and the system parameters of the logged-in company.
#include "host/helm/services/Counter.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "server/storage/Utf8Text.h"
#include "tests/host/helm/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace helmtest {
namespace {

using platform::Variant;

// Each test gets Com_Counter from a new manager. GETCOUNTER takes an operation name, a parameter
// array and a context array whose first element is the company.
class CounterTest : public ServicesFixture {
  protected:
    CounterTest() : counter_(Service(NewManager(), "Com_Counter")) {}

    // The context is a two-element array: the company given, then a fixed second value.
    static Variant Context(const char* company) { return Variant::ArrayOf({company, "ZEDuvo65"}); }

    Variant GetCounter(const char* operation, Variant parameters, Variant context = Context("ZEDuvo65")) {
        std::vector<Variant> args = {operation, std::move(parameters), std::move(context)};
        return Call(counter_, "GETCOUNTER", args);
    }

    Variant counter_;
};

// Both spellings of the operation name are accepted. The parameters are the SQL text, the column
// list, the company and a flag. The answer is an array of rows, each an array of column values in
// list order.
TEST_F(CounterTest, SimpleSqlReadsTheCompanyInEitherSpelling) {
    for (const char* operation : {"SimpleSQL", "SimpleSql"}) {
        const Variant rows = GetCounter(operation, Variant::ArrayOf({"SELECT MR002, MR003 FROM $$CMSMR WHERE "
                                                                     "MR001 = '1' ORDER BY MR002",
                                                                     "MR002,MR003", "ZEDuvo65", "N"}));
        ASSERT_TRUE(rows.IsArray()) << operation;
        EXPECT_EQ(server::Utf8Of(rows[0][0]), "DIR") << operation;
        EXPECT_EQ(server::Utf8Of(rows[0][1]), "直销") << operation;
    }
}

// EOleError is raised for an unknown operation, for a context naming a company other than the
// logged-in one, and for a context passed as a plain string instead of an array.
TEST_F(CounterTest, OnlyTheNamedOperationsOfTheLoggedInCompanyRun) {
    const Variant query = Variant::ArrayOf({"SELECT MR002 FROM $$CMSMR", "MR002", "ZEDuvo65", "N"});
    EXPECT_THROW(GetCounter("DeleteEverything", query), platform::EOleError);
    EXPECT_THROW(GetCounter("SimpleSQL", query, Context("OTHER")), platform::EOleError);
    EXPECT_THROW(GetCounter("SimpleSQL", query, "ZEDuvo65"), platform::EOleError);
    // The server's own rules still hold behind the counter.
    EXPECT_THROW(GetCounter("SimpleSQL", Variant::ArrayOf({"DELETE FROM $$CMSMR", "", "ZEDuvo65", "N"})),
                 platform::EOleError);
}

// GetSysInfo answers a two-dimensional array. Index 0 of the first dimension holds names and index
// 1 holds values, while the second dimension runs over the parameters, which the loop folds into a
// map. A company other than the logged-in one is refused.
TEST_F(CounterTest, SystemParametersAreNamesOverValues) {
    std::vector<Variant> args = {"ZEDuvo65"};
    const Variant parameters = Call(counter_, "GetSysInfo", args);
    ASSERT_EQ(parameters.DimCount(), 2);
    EXPECT_EQ(parameters.LowBound(1), 0);
    EXPECT_EQ(parameters.HighBound(1), 1);
    std::map<std::string, std::string> values;
    for (int i = parameters.LowBound(2); i <= parameters.HighBound(2); ++i)
        values[server::Utf8Of(parameters.GetElement({0, i}))] = server::Utf8Of(parameters.GetElement({1, i}));
    EXPECT_EQ(values["SYS001"], "1");
    EXPECT_EQ(values["SYS002"], "/");

    args = {"OTHER"};
    EXPECT_THROW(Call(counter_, "GetSysInfo", args), platform::EOleError);
}

}  // namespace
}  // namespace helmtest
