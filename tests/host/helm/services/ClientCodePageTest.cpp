// The interface code page comes from the client configuration, else from the system.
#include "host/helm/services/ClientCodePage.h"

#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A UICodePage of 936 or 950 in client/DirivoC.ini wins, and any other configured value, such as
// 1252, gives 437. With no key or no file, the system code page read from QVR_ACP is mapped the
// same way: 936 and 950 stay, and 1252 becomes 437.
TEST(ClientCodePageTest, TheClientConfigurationDecidesElseTheSystem) {
    const std::tuple<std::optional<std::string>, const char*, unsigned> cases[] = {
        {"[CodePage]\r\nUICodePage=950\r\n", "936", 950},
        {"[CodePage]\r\nUICodePage=936\r\n", "950", 936},
        {"[CodePage]\r\nUICodePage=1252\r\n", "936", 437},
        {"[CodePage]\r\n", "950", 950},
        {std::nullopt, "936", 936},
        {std::nullopt, "1252", 437},
    };
    // Each case builds a fresh installation and a scoped environment value, so nothing carries
    // over to the next case.
    for (const auto& [ini, systemCodePage, expected] : cases) {
        testsupport::TestInstallation installation;
        if (ini) installation.writeFile("client/DirivoC.ini", *ini);
        testsupport::ScopedEnv acp("QVR_ACP", systemCodePage);
        EXPECT_EQ(helm::ConfiguredInterfaceCodePage(), expected)
            << ini.value_or("<none>") << " on " << systemCodePage;
    }
}

}  // namespace
