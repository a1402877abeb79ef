// The daemon's log: one event is one line whatever a client put into it, and an event a client can
// repeat at will is written once per interval.
#include "server/daemon/ServerLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using server::LogEscaped;

TEST(ServerLog, EscapesWhatCouldForgeOrHideALine) {
    const std::pair<std::string, std::string> cases[] = {
        {"QV", "QV"},
        {"李明", "李明"},
        {"QV\n2026-01-01 00:00:00 #0 logged in", "QV\\n2026-01-01 00:00:00 #0 logged in"},
        {"a\rb\tc\\n", "a\\rb\\tc\\\\n"},
        {std::string("nul\0esc\x1b[2Jdel\x7f", 15), "nul\\x00esc\\x1b[2Jdel\\x7f"},
        {"c1 \xc2\x85 \xc2\x9b", "c1 \\u0085 \\u009b"},
        {"separators \xe2\x80\xa8\xe2\x80\xa9", "separators \\u2028\\u2029"},
        {"no utf-8 \xff\xc3 \xed\xa0\x80", "no utf-8 \\xff\\xc3 \\xed\\xa0\\x80"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(LogEscaped(text), escaped) << escaped;

    std::ostringstream out;
    server::ServerLog log(out);
    log.Write(3, "127.0.0.1:5000", "login of QV\r\n2026-01-01 forged refused");
    const std::string written = out.str();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    EXPECT_NE(written.find("#3 127.0.0.1:5000 login of QV\\r\\n2026-01-01 forged refused\n"),
              std::string::npos)
        << written;
}

TEST(ServerLog, ARepeatedEventIsWrittenOncePerInterval) {
    std::ostringstream out;
    server::ServerLog log(out);
    server::RepeatedEvent event(log, std::chrono::seconds(60));
    const auto start = server::RepeatedEvent::Clock::now();
    // With a 60-second interval, the event at second 0 is written and the 59 at seconds 1 to 59
    // are counted but not written.
    for (int second = 0; second < 60; ++second)
        event.Happened("refused", start + std::chrono::seconds(second));
    // At second 60 the interval has passed, so this line is written and carries the 59 suppressed
    // events.
    event.Happened("refused again", start + std::chrono::seconds(60));
    const std::string written = out.str();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
    EXPECT_NE(written.find(" refused\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" refused again (and 59 more like it since the last such line)\n"),
              std::string::npos)
        << written;
}

}  // namespace
