/*
 * Checks that DesignText and the _gb literal give the same GB bytes whatever QVR_ACP says, and
 * that converting one text twice yields references to the same string object.
 */
#include "platform/core/DesignText.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace platform::literals;

TEST(DesignTextTest, LiteralBecomesGbBytes) {
    EXPECT_EQ("中文"_gb, "\xD6\xD0\xCE\xC4");
    EXPECT_EQ("新增(&A)"_gb, "\xD0\xC2\xD4\xF6(&A)");
}

TEST(DesignTextTest, StaysGbOnABig5System) {
    const testsupport::ScopedEnv acp("QVR_ACP", "950");
    EXPECT_EQ(DesignText("确定"), "\xC8\xB7\xB6\xA8");
}

TEST(DesignTextTest, SameTextIsConvertedOnce) {
    const std::string& first = DesignText("取消");
    const std::string& second = "取消"_gb;
    EXPECT_EQ(&first, &second);
}

}  // namespace
}  // namespace platform
