// A refused login in the user's interface language: a text per reason in Simplified Chinese,
// Traditional Chinese and English, and the daemon's own text for a reason the shell does not know.
#include "host/helm/LoginRefusals.h"

#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

namespace {

using platform::wire::LoginRefusal;

TEST(LoginRefusals, SayWhyInTheInterfaceLanguage) {
    struct Case {
        unsigned interfaceCodePage;
        LoginRefusal reason;
        const char* shown;  // UTF-8
    };
    const Case cases[] = {
        {936, LoginRefusal::WrongPassword, "应用服务器 srv1:211 拒绝了 \"QV\" 的登录：用户名或密码错误"},
        {950, LoginRefusal::WrongPassword,
         "應用程式伺服器 srv1:211 拒絕了 \"QV\" 的登入：使用者名稱或密碼錯誤"},
        {437, LoginRefusal::WrongPassword,
         "The application server at srv1:211 refused the login of \"QV\": wrong user or password"},
        {936, LoginRefusal::TryLater,
         "应用服务器 srv1:211 拒绝了 \"QV\" 的登录：登录失败次数过多，请稍后再试"},
        {950, LoginRefusal::Disabled, "應用程式伺服器 srv1:211 拒絕了 \"QV\" 的登入：使用者 \"QV\" 已停用"},
        {437, LoginRefusal::UnknownObject,
         "The application server at srv1:211 refused the login of \"QV\": the server has no object "
         "\"VERAR01I.Class1\""},
        {936, LoginRefusal::CannotCheck,
         "应用服务器 srv1:211 拒绝了 \"QV\" 的登录：应用服务器暂时无法验证登录，请稍后再试"},
        {950, LoginRefusal::NoCompany,
         "應用程式伺服器 srv1:211 拒絕了 \"QV\" 的登入：使用者 \"QV\" 沒有可以登入的公司"},
        // A daemon older than the codes, or one with a reason this shell has no words for.
        {936, LoginRefusal::None, "应用服务器 srv1:211 拒绝了 \"QV\" 的登录：the daemon's words"},
        {437, static_cast<LoginRefusal>(77),
         "The application server at srv1:211 refused the login of \"QV\": the daemon's words"},
    };
    for (const Case& c : cases) {
        const helm::ShellLanguage language(c.interfaceCodePage);
        const platform::wire::RefusedLogin refusal{
            {"srv1", 211}, "QV", "VERAR01I.Class1", c.reason, "the daemon's words"};
        const std::string text = helm::LoginRefusalText(language, refusal);
        // The text is in the code page of the shell's windows.
        const unsigned codePage = c.interfaceCodePage == 437 ? platform::AnsiCodePage() : c.interfaceCodePage;
        EXPECT_EQ(platform::WideToUtf8(platform::MultiByteToWide(codePage, text).value_or(u"?")), c.shown)
            << c.interfaceCodePage << " " << static_cast<int>(c.reason);
    }
}

}  // namespace
