// The login throttle on a clock of the test's own: who may have a password checked when, after
// which failures, and for how long.
#include "server/daemon/LoginThrottle.h"

#include <gtest/gtest.h>

namespace {

using server::LoginThrottle;
using Outcome = LoginThrottle::Outcome;
using std::chrono::milliseconds;

// The first wait the throttle imposes. In the stories, two failures at 0 ms refuse a check at 999
// ms and admit one at 1000 ms.
constexpr milliseconds kFirstDelay{1000};

// One step of a story: a check asked for (expecting to be admitted or not), or one ended.
struct Step {
    // Admit compares throttle.Admit with admitted; Fail, Succeed and Neither end a check through
    // Settle with Failed, Succeeded or NotCounted.
    enum { Admit, Fail, Succeed, Neither } what;
    const char* user;
    const char* address;
    // Milliseconds after the story's start. Every step passes its time explicitly, so the real
    // time a story takes does not change its outcome.
    int64_t atMs;
    // Read only by Admit steps.
    bool admitted = true;  // Admit only
};

struct Story {
    const char* name;
    std::vector<Step> steps;
};

// Checks admitted and failed at once, at these times.
std::vector<Step> Failures(const char* user, const char* address, std::initializer_list<int64_t> atMs) {
    // Each time yields an Admit that must be granted and then a Fail at the same moment, so a
    // failure the throttle would refuse breaks the story.
    std::vector<Step> steps;
    for (const int64_t at : atMs) {
        steps.push_back({Step::Admit, user, address, at});
        steps.push_back({Step::Fail, user, address, at});
    }
    return steps;
}

// Takes first by value and appends the extra steps after it.
std::vector<Step> Then(std::vector<Step> first, std::initializer_list<Step> more) {
    first.insert(first.end(), more);
    return first;
}

TEST(LoginThrottle, AdmitsChecksOnlyAsFailuresAllow) {
    // Worked example, "counts neither way": one failure at 0; Admit then NotCounted leaves the
    // count at 1; a further Admit and Fail make it 2, so an Admit at 500 ms falls inside the 1000
    // ms wait and is refused. In "forgotten", the last failure is at 0 and the next check comes at
    // 900001 ms, just past a quarter of an hour, so the following failure is free again.
    const Story stories[] = {
        {"fresh users and addresses are checked side by side",
         {{Step::Admit, "QV", "a", 0}, {Step::Admit, "QV", "a", 0}, {Step::Admit, "LI", "b", 0}}},
        {"the first failure is free, as a typo is",
         Then(Failures("QV", "a", {0}), {{Step::Admit, "QV", "a", 0}})},
        {"after the second, the user waits the first delay from any address",
         Then(Failures("QV", "a", {0, 0}),
              {{Step::Admit, "QV", "b", 999, false}, {Step::Admit, "QV", "b", 1000}})},
        {"after the second, the address waits the first delay for any user",
         Then(Failures("QV", "a", {0, 0}), {{Step::Admit, "LI", "a", 999, false},
                                            {Step::Admit, "LI", "b", 999},
                                            {Step::Admit, "LI", "a", 1000}})},
        {"each further failure doubles the wait",
         Then(Failures("QV", "a", {0, 0}), {{Step::Admit, "QV", "a", 1000},
                                            {Step::Fail, "QV", "a", 1000},
                                            {Step::Admit, "QV", "a", 2999, false},
                                            {Step::Admit, "QV", "a", 3000}})},
        // Waits of 1, 2, 4, 8, 16 and 32 s, then 60 s where doubling would give 64.
        {"the wait grows to a minute and no further",
         Then(Failures("QV", "a", {0, 0, 1000, 3000, 7000, 15'000, 31'000, 63'000}),
              {{Step::Admit, "QV", "a", 122'999, false}, {Step::Admit, "QV", "a", 123'000}})},
        {"a user with a failure has one check at a time, from wherever",
         Then(
             Failures("QV", "a", {0}),
             {{Step::Admit, "QV", "b", 0}, {Step::Admit, "QV", "c", 0, false}, {Step::Admit, "LI", "d", 0}})},
        {"user names count without regard to case",
         Then(Failures("QV", "a", {0, 0}), {{Step::Admit, "qv", "b", 500, false}})},
        {"a success clears the user's and the address's count",
         Then(Failures("QV", "a", {0, 0}), {{Step::Admit, "QV", "a", 1000},
                                            {Step::Succeed, "QV", "a", 1000},
                                            {Step::Admit, "QV", "a", 1000},
                                            {Step::Fail, "QV", "a", 1000},
                                            {Step::Admit, "QV", "a", 1000}})},
        {"a check that counts neither way leaves the count as it was",
         Then(Failures("QV", "a", {0}), {{Step::Admit, "QV", "a", 0},
                                         {Step::Neither, "QV", "a", 0},
                                         {Step::Admit, "QV", "a", 0},
                                         {Step::Fail, "QV", "a", 0},
                                         {Step::Admit, "QV", "a", 500, false}})},
        {"counts are forgotten a quarter of an hour after the last failure",
         Then(Failures("QV", "a", {0, 0}), {{Step::Admit, "QV", "a", 900'001},
                                            {Step::Fail, "QV", "a", 900'001},
                                            {Step::Admit, "QV", "a", 900'001}})},
    };
    for (const Story& story : stories) {
        // A new throttle per story keeps counts from leaking from one story into the next.
        LoginThrottle throttle(kFirstDelay);
        const auto start = LoginThrottle::Clock::now();
        // Counts the steps, including Settle steps, so a failure message points at the exact step.
        int index = 0;
        for (const Step& step : story.steps) {
            const auto at = start + milliseconds(step.atMs);
            switch (step.what) {
                case Step::Admit:
                    EXPECT_EQ(throttle.Admit(step.user, step.address, at), step.admitted)
                        << story.name << ", step " << index;
                    break;
                case Step::Fail:
                    // A check stays open from Admit until Settle. The story "one check at a time"
                    // relies on this: QV's check from b is never settled, so the one from c is
                    // refused.
                    throttle.Settle(step.user, step.address, Outcome::Failed, at);
                    break;
                case Step::Succeed:
                    throttle.Settle(step.user, step.address, Outcome::Succeeded, at);
                    break;
                case Step::Neither:
                    throttle.Settle(step.user, step.address, Outcome::NotCounted, at);
                    break;
            }
            ++index;
        }
    }
}

// AddressKey counts an IPv4-mapped address as its IPv4 form and any other IPv6 address by its /64
// network. Both 2001:db8:1:2:3:4:5:6 and 2001:db8:1:2:ffff::1 key to 2001:db8:1:2::/64, so they
// share one count.
TEST(LoginThrottle, CountsAnIpv6ClientByItsNetwork) {
    const std::pair<const char*, const char*> cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
    };
    for (const auto& [address, key] : cases)
        EXPECT_EQ(server::AddressKey(asio::ip::make_address(address)), key) << address;
}

}  // namespace
