/*
 * Checks server::WhatIs, which answers a named question about the server. TODAY gives the server's
 * date as compact text, and SQLTYPE gives an integer dialect code. Other names are refused with
 * ERequestRefused.
 */
#include "server/services/ServerInfo.h"

#include "platform/core/DateTime.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class ServerInfoTest : public ServerFixture {};

TEST_P(ServerInfoTest, TodayIsTheServersDateAsCompactText) {
    // The clock override fixes the date plus a fraction of a day, and the answer drops that
    // fraction. The question name matches without regard to case.
    const platform::ScopedClockOverride clock(platform::EncodeDate(2024, 2, 9) + 0.75);
    EXPECT_EQ(server::Utf8Of(server::WhatIs("TODAY", *company_)), "20240209");
    EXPECT_EQ(server::Utf8Of(server::WhatIs("today", *company_)), "20240209");
}

TEST_P(ServerInfoTest, SqlTypeIsTheDialectTheStorageReads) {
    // The storage names tables database.table and joins texts with ||, which is dialect 1.
    EXPECT_EQ(server::WhatIs("SQLTYPE", *company_).AsInteger(), 1);
}

TEST_P(ServerInfoTest, OtherQuestionsAreRefused) {
    EXPECT_THROW(server::WhatIs("VERSION", *company_), server::ERequestRefused);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerInfoTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
