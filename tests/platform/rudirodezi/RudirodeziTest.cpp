#include "platform/rudirodezi/Rudirodezi.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/core/CodePage.h"

namespace platform {
namespace {

std::string Gb(const char* utf8) {
    return WideToMultiByte(kCodePageGb, Utf8ToWide(utf8)).value();
}

std::string Big5(const char* utf8) {
    return WideToMultiByte(kCodePageBig5, Utf8ToWide(utf8)).value();
}

// The library as the framework sees it: loaded at run time, two C functions.
class RudirodeziTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(library_, nullptr) << dlerror();
        gbToBig5_ = reinterpret_cast<decltype(gbToBig5_)>(dlsym(library_, "GBtoBIG5"));
        big5ToGb_ = reinterpret_cast<decltype(big5ToGb_)>(dlsym(library_, "BIG5toGB"));
        ASSERT_TRUE(gbToBig5_ && big5ToGb_);
    }
    ~RudirodeziTest() override {
        if (library_) dlclose(library_);
    }

    std::string GbToBig5(const std::string& text) const { return gbToBig5_(text.c_str()); }
    std::string Big5ToGb(const std::string& text) const { return big5ToGb_(text.c_str()); }

    void* library_ = dlopen(QVR_CONVERSION_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    decltype(&::GBtoBIG5) gbToBig5_ = nullptr;
    decltype(&::BIG5toGB) big5ToGb_ = nullptr;
};

TEST_F(RudirodeziTest, ConvertsPhrasesBothWays) {
    const struct {
        const char* simplified;
        const char* traditional;
    } cases[] = {
        {"头发", "頭髮"}, {"发展", "發展"}, {"皇后 以后", "皇后 以後"}, {"ASCII 1+1=2", "ASCII 1+1=2"},
        {"€", "€"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbToBig5(Gb(c.simplified)), Big5(c.traditional)) << c.simplified;
        EXPECT_EQ(Big5ToGb(Big5(c.traditional)), Gb(c.simplified)) << c.traditional;
    }
}

TEST_F(RudirodeziTest, CharactersWithoutACodeFallBack) {
    // 为: OpenCC's 爲 is not in BIG5, the Taiwan standard's 為 is
    EXPECT_EQ(GbToBig5(Gb("为众")), Big5("為眾"));
    // 丨 has no BIG5 code in any form
    EXPECT_EQ(GbToBig5(Gb("a丨b")), "a?b");
    // 訏's simplified form is outside GBK, the character itself is inside
    EXPECT_EQ(Big5ToGb(Big5("訏")), Gb("訏"));
}

TEST_F(RudirodeziTest, InvalidBytesBecomeQuestionMarks) {
    EXPECT_EQ(GbToBig5("a\xB0"), "a?");
    EXPECT_EQ(Big5ToGb("\x81\x80z"), "?z");
}

TEST_F(RudirodeziTest, NullInNullOut) {
    EXPECT_EQ(gbToBig5_(nullptr), nullptr);
    EXPECT_EQ(big5ToGb_(nullptr), nullptr);
}

TEST_F(RudirodeziTest, EachThreadHasItsOwnResult) {
    const char* here = gbToBig5_(Gb("后").c_str());
    std::string there;
    std::thread([&] { there = big5ToGb_(Big5("後來").c_str()); }).join();
    EXPECT_EQ(here, Big5("後"));
    EXPECT_EQ(there, Gb("后来"));
}

}  // namespace
}  // namespace platform
