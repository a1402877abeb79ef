/*
 * Checks TTranslator's GB-to-Big5 and Big5-to-GB conversions against text encoded by the platform
 * code-page functions. It also checks that each load failure raises ELibraryError with its own
 * message, for a missing library and for one that lacks the conversions.
 */
#include "framework/language/Translator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/CodePage.h"

namespace framework {
namespace {

// Encodes UTF-8 test text in code page 936, so the expected bytes come from the platform functions
// rather than from the translator; value() requires the conversion to succeed.
std::string Gb(const char* utf8) {
    return platform::WideToMultiByte(936, platform::Utf8ToWide(utf8)).value();
}

std::string Big5(const char* utf8) {
    return platform::WideToMultiByte(950, platform::Utf8ToWide(utf8)).value();
}

// The build puts the conversion library beside this program, where the module would find it.
TEST(TranslatorTest, ConvertsThroughTheLibraryBesideTheModule) {
    const TTranslator translator;
    EXPECT_EQ(translator.GBToBig5(Gb("头发后来 OK")), Big5("頭髮後來 OK"));
    EXPECT_EQ(translator.Big5ToGB(Big5("頭髮後來 OK")), Gb("头发后来 OK"));
    EXPECT_EQ(translator.GBToBig5(""), "");
}

TEST(TranslatorTest, KeepsEmbeddedNuls) {
    const TTranslator translator;
    using namespace std::string_literals;
    // The std::string literals keep the NUL bytes in the length; a plain C string would stop at
    // the first NUL, and the bytes after it would go unchecked.
    EXPECT_EQ(translator.GBToBig5("a\0"s + Gb("后") + "\0"s), "a\0"s + Big5("後") + "\0"s);
}

TEST(TranslatorTest, LoadFailuresRaiseTheirMessages) {
    try {
        TTranslator translator("NoSuchConversionLibrary.so");
        FAIL() << "loaded a missing library";
    } catch (const ELibraryError& e) {
        EXPECT_EQ(e.Message(), "Load Library NoSuchConversionLibrary.so Error!");
    }
    try {
        // This library loads, so the error comes from looking up the conversion entry points, not
        // from loading.
        TTranslator translator(QVR_LIBRARY_WITHOUT_CONVERSIONS);
        FAIL() << "accepted a library without the conversions";
    } catch (const ELibraryError& e) {
        EXPECT_EQ(e.Message(), "Get Library Procedure Address Error!");
    }
}

}  // namespace
}  // namespace framework
