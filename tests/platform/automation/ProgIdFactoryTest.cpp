/*
 * Exercises the registry that maps ProgID names to factories. Lookups ignore case, CreateOleObject
 * runs the factory anew on every call, and registering again replaces the factory. An unknown
 * name, or a factory that yields no object, raises EOleSysError. Each test starts from a counting
 * factory registered in SetUp, and TearDown removes that entry again.
 */
#include "platform/automation/ProgIdFactory.h"

#include <gtest/gtest.h>

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"

namespace platform {
namespace {

// The unsigned value is cast to int so it can be compared with ErrorCode.
constexpr int kInvalidClassString = static_cast<int>(0x800401F3u);

class ProgIdFactoryTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterProgId("Test.Application", [this] {
            ++created;
            return std::make_shared<AutomationObject>("TTestApplication");
        });
    }
    void TearDown() override { UnregisterProgId("Test.Application"); }

    int created = 0;
};

TEST_F(ProgIdFactoryTest, CreatesANewObjectPerCallWhateverTheCase) {
    EXPECT_TRUE(IsProgIdRegistered("test.APPLICATION"));
    const Variant first = CreateOleObject("Test.Application");
    const Variant second = CreateOleObject("TEST.application");
    EXPECT_EQ(created, 2);
    ASSERT_TRUE(first.IsDispatch());
    EXPECT_EQ(first.AsDispatch()->ClassName(), "TTestApplication");
    // Two calls give two distinct objects.
    EXPECT_NE(first.AsDispatch(), second.AsDispatch());
}

TEST_F(ProgIdFactoryTest, UnknownProgIdIsAnInvalidClassString) {
    // Unregistering matches the name without regard to case.
    UnregisterProgId("TEST.Application");
    EXPECT_FALSE(IsProgIdRegistered("Test.Application"));
    try {
        CreateOleObject("Test.Application");
        FAIL() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_NE(e.Message().find("Invalid class string"), std::string::npos);
        EXPECT_NE(e.Message().find("Test.Application"), std::string::npos);
        EXPECT_EQ(e.ErrorCode(), kInvalidClassString);
    }
}

TEST_F(ProgIdFactoryTest, RegisteringAgainReplacesTheFactory) {
    // A registration in a different case replaces the SetUp factory instead of adding a second
    // entry.
    RegisterProgId("test.application", [] { return std::make_shared<AutomationObject>("TReplacement"); });
    EXPECT_EQ(CreateOleObject("Test.Application").AsDispatch()->ClassName(), "TReplacement");
}

TEST_F(ProgIdFactoryTest, FactoryWithoutAnObjectRaises) {
    RegisterProgId("Test.Application", [] { return DispatchPtr(); });
    EXPECT_THROW(CreateOleObject("Test.Application"), EOleSysError);
}

}  // namespace
}  // namespace platform
