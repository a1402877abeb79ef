/*
 * Builds the text shown for a refused login in the shell's language. A table gives each refusal
 * reason in three wordings, and a sentence template names the server, the user and the reason.
 * Names that come from the server arrive as UTF-8 and are converted through the language before
 * they are placed into the wording.
 */
#include "host/helm/LoginRefusals.h"

#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"

#include <string_view>

namespace helm {
namespace {

using platform::wire::LoginRefusal;

// Holds one reason's text in each of the three wordings that ShellLanguage::Text chooses from.
struct Wording {
    LoginRefusal reason;
    std::string_view simplified;
    std::string_view traditional;
    std::string_view english;
};

// %s stands for the user, or the server object for UnknownObject.
constexpr Wording kReasons[] = {
    {LoginRefusal::WrongPassword, "用户名或密码错误", "使用者名稱或密碼錯誤", "wrong user or password"},
    {LoginRefusal::Disabled, "用户 %s 已停用", "使用者 %s 已停用", "the user %s is disabled"},
    {LoginRefusal::NoCompany, "用户 %s 没有可以登录的公司", "使用者 %s 沒有可以登入的公司",
     "the user %s may work in no company"},
    {LoginRefusal::TryLater, "登录失败次数过多，请稍后再试", "登入失敗次數過多，請稍後再試",
     "too many failed logins; try again later"},
    {LoginRefusal::CannotCheck, "应用服务器暂时无法验证登录，请稍后再试",
     "應用程式伺服器暫時無法驗證登入，請稍後再試", "the server cannot check logins now; try again later"},
    {LoginRefusal::UnknownObject, "应用服务器没有对象 %s", "應用程式伺服器沒有物件 %s",
     "the server has no object %s"},
};

// The whole sentence: the server, the user, why.
constexpr Wording kSentence = {LoginRefusal::None, "应用服务器 %s 拒绝了 %s 的登录：%s",
                               "應用程式伺服器 %s 拒絕了 %s 的登入：%s",
                               "The application server at %s refused the login of %s: %s"};

// `text` with each %s replaced by the next of `values`, in one pass (a value may hold "%s" itself).
std::string Filled(std::string_view text, std::initializer_list<std::string> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%s" left over after the values run out is copied as it stands, and surplus values are
        // ignored. Inserted values are never rescanned.
        if (text.compare(i, 2, "%s") == 0 && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Said(const ShellLanguage& language, const Wording& wording) {
    return language.Text(wording.simplified, wording.traditional, wording.english);
}

}  // namespace

std::string LoginRefusalText(const ShellLanguage& language, const platform::wire::RefusedLogin& refusal) {
    const auto shown = [&](const std::string& utf8) {
        return language.Show(platform::Variant(platform::Utf8ToWide(utf8)));
    };
    const std::string user = "\"" + shown(refusal.user) + "\"";
    std::string why = shown(refusal.serverText);
    // A reason without a row in kReasons keeps the server's own text as the reason.
    for (const Wording& wording : kReasons)
        if (wording.reason == refusal.reason)
            why = Filled(Said(language, wording), {refusal.reason == LoginRefusal::UnknownObject
                                                       ? "\"" + shown(refusal.serverObject) + "\""
                                                       : user});
    // Written as host:port, for example "srv1:211".
    const std::string where = refusal.server.host + ":" + std::to_string(refusal.server.port);
    // The template's three %s take the server, the quoted user and the reason, in that order.
    return Filled(Said(language, kSentence), {where, user, why});
}

}  // namespace helm
