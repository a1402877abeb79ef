// Two clients saving the same row at the same time: every save either lands or is refused as
// changed by another user; none overwrites another.
#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/Refusals.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace servertest {
namespace {

using platform::Variant;
namespace wire = platform::wire;

constexpr int kSavesPerClient = 25;

class ConcurrentApplyTest : public ModuleFixture {};

// Reads the counter row as the client would, then saves counter + 1 with the FLAG it read; a refusal
// for a change by the other client means reading again.
void Count(const Variant& module, int saves, int& refusals) {
    for (int done = 0; done < saves;) {
        platform::OleCall(module, wire::kDataRequest,
                          {u"pvdMain", Variant::ArrayOf({u"MR001 = '1' AND MR002 = 'CNT'", u""})});
        std::vector<Variant> args = {u"pvdMain", 1, 0, wire::kReset};
        const Variant row = platform::OleCall(module, wire::kGetRecords, args)[wire::kPacketRows][0];
        const int counter = std::stoi(server::Utf8Of(row[2]));
        const Variant result =
            Apply(module,
                  Delta({ModifyEntry("1", "CNT", server::WideTextOf(std::to_string(counter + 1)),
                                     row[11].AsFloat())}),
                  0);
        if (Committed(result)) {
            ++done;
        } else {
            ASSERT_EQ(ErrorCodes(result), std::vector<int>{server::kRecordChanged});
            ++refusals;
        }
    }
}

TEST_P(ConcurrentApplyTest, TwoWritersLoseNoUpdate) {
    AddRow("1", "CNT", "0", 1);
    const Variant first = Connected();
    const Variant second = Connected();
    int firstRefusals = 0;
    int secondRefusals = 0;
    std::thread other([&] { Count(second, kSavesPerClient, secondRefusals); });
    Count(first, kSavesPerClient, firstRefusals);
    other.join();
    EXPECT_EQ(Stored("1", "CNT"),
              std::to_string(2 * kSavesPerClient) + "/" + std::to_string(2 * kSavesPerClient + 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentApplyTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
