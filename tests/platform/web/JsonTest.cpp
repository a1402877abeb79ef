/*
 * Checks the JSON helpers on both sides. JsonString must escape every text so that ParseJson reads
 * back the same bytes. JsonWriter must place commas and nesting itself. ParseJson must read
 * browser messages leniently through fallbacks, yet refuse malformed input with an error text.
 */
#include "platform/web/Json.h"

#include <gtest/gtest.h>

using platform::web::JsonString;
using platform::web::JsonWriter;
using platform::web::ParseJson;

TEST(Json, TextsAreEscapedSoThatNoTextEndsAStringOrAScriptLine) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"quote \" and backslash \\", R"("quote \" and backslash \\")"},
        {"lines\r\n\ttab", R"("lines\r\n\ttab")"},
        {std::string("nul \0 bell \a", 12), R"("nul \u0000 bell \u0007")"},
        {"分类代码", "\"分类代码\""},
        {"sep \xE2\x80\xA8 para \xE2\x80\xA9", R"("sep \u2028 para \u2029")"},
        {"</script>", R"("</script>")"},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json) << text;
        // Each case is also parsed back, proving that escaping and unescaping are inverse.
        const auto back = ParseJson(json);
        ASSERT_TRUE(back) << json;
        EXPECT_EQ(back->Str(), text) << json;
    }
}

TEST(Json, WriterSeparatesMembersAndNests) {
    JsonWriter out;
    out.BeginObject().Key("t").String("u").Key("n").BeginArray().Int(1).Int(-2).BeginObject().Key("b").Bool(true).EndObject().EndArray();
    // Raw inserts its text unchanged as the member's value.
    out.Key("x").Null().Key("raw").Raw("[1,2]").EndObject();
    EXPECT_EQ(out.Text(), R"({"t":"u","n":[1,-2,{"b":true}],"x":null,"raw":[1,2]})");
}

TEST(Json, ReaderTakesTheBrowsersMessages) {
    const auto message = ParseJson(R"( {"t":"mouse","id":12,"x":3.7,"s":5,"ok":true,"list":[1,"a",null],"u":"\u4e2d\ud83d\ude00"} )");
    ASSERT_TRUE(message);
    EXPECT_EQ((*message)["t"].Str(), "mouse");
    EXPECT_EQ((*message)["id"].Int(), 12);
    // The value 3.7 reads as 3, so Int truncates rather than rounds.
    EXPECT_EQ((*message)["x"].Int(), 3);
    EXPECT_TRUE((*message)["ok"].Bool());
    EXPECT_EQ((*message)["list"].Items().size(), 3u);
    EXPECT_EQ((*message)["u"].Str(), "中\xF0\x9F\x98\x80");
    // What a message lacks reads as the fallback, never as an error.
    EXPECT_EQ((*message)["missing"].Int(-1), -1);
    // A string read as a number yields the given fallback, here 7.
    EXPECT_EQ((*message)["t"].Int(7), 7);
    EXPECT_EQ((*message)["id"]["deeper"].Str(), "");
    // The value 1e12 exceeds int, so it is clamped to the int maximum rather than wrapped.
    EXPECT_EQ(ParseJson("1e12")->Int(), 2147483647);
}

TEST(Json, ReaderRefusesWhatIsNoJsonWithAReason) {
    const char* cases[] = {
        "",  "{",  "{\"a\":}",  "[1,]",  "{\"a\" 1}",  "\"open",  "tru",  "1 2",  "{\"a\":1}x",
        "\"\\x\"",  "\"\\ud800\"",  "\"bad \xff utf8\"",  "\"ctl \x01\"",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(text, &error)) << text;
        // Every refusal also fills error, so a caller can report why.
        EXPECT_FALSE(error.empty()) << text;
    }
}
