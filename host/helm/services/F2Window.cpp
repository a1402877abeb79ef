/*
 * Builds Com_F2Window, whose four methods check their arguments, then show one modal picker and
 * turn its answer into the automation result. Where a method names a user or company, those are
 * checked against the login first. F2GetData and GetPhrase2 ask the server for what the picker
 * lists, while the character picker and the calculator need no server. The login is copied into
 * each lambda, but the server connection and the language object are shared, so every picker uses
 * the same language.
 */
#include "host/helm/services/F2Window.h"

#include "host/helm/services/CalculatorWindow.h"
#include "host/helm/services/CharacterPicker.h"
#include "host/helm/services/LookupPicker.h"
#include "host/helm/services/Manager.h"
#include "host/helm/services/PhrasePicker.h"
#include "host/helm/services/ServerConnection.h"
#include "host/helm/services/ServiceCalls_p.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"
#include "platform/core/NumberText.h"

namespace helm {
namespace {

using platform::Variant;

// Where the lookup array carries what the window needs.
constexpr size_t kLookupArrayLength = 19;
constexpr int kTable = 0, kWindow = 1, kConditions = 2, kText = 4, kCompany = 5, kCompanyDb = 6;

// The filter the window starts with: the first text of the conditions (usually what the user typed),
// else the caller's text argument.
Variant StartFilter(const std::vector<Variant>& lookup) {
    // For conditions ["", "abc"] the loop skips the empty text and nested arrays and returns
    // "abc". A single non-array value is used when it is not empty; otherwise the text at kText is
    // the filter.
    const Variant& conditions = lookup[kConditions];
    if (conditions.IsArray() && conditions.DimCount() == 1) {
        for (int i = conditions.LowBound(); i <= conditions.HighBound(); ++i)
            if (!conditions[i].IsArray() && !conditions[i].ToStr().empty()) return conditions[i];
    } else if (!conditions.IsArray() && !conditions.ToStr().empty()) {
        return conditions;
    }
    return lookup[kText];
}

Variant F2GetData(ServerConnection& server, const ShellLogin& login, const ShellLanguage& language,
                  std::span<Variant> args) {
    RequireArguments(args, 1, "F2GetData");
    const auto lookup = Elements(args[0], kLookupArrayLength, "F2GetData's lookup array");
    RequireCompany(login, lookup[kCompany]);
    RequireCompanyDb(login, lookup[kCompanyDb]);
    const Variant table = lookup[kTable], window = lookup[kWindow];
    // The server is sent the login's database rather than the lookup's, which was just checked
    // against it.
    const Variant companyDb = Variant(login.companyDb);
    const Variant picked =
        PickLookupRow(language, language.Text("查询", "Lookup") + " - " + language.Show(table),
                      language.Show(StartFilter(lookup)), [&](const Variant& filter) {
                          // The lookup window calls this again on each change of its filter,
                          // passing the filter as wide text.
                          return server.Call("GetLookupData", {table, window, filter, companyDb});
                      });
    // The picked row is wrapped in a one-element array; Empty means the user cancelled.
    return picked.IsEmpty() ? Variant() : Variant::ArrayOf({picked});
}

Variant GetPhrase2(ServerConnection& server, const ShellLogin& login, const ShellLanguage& language,
                   std::span<Variant> args) {
    RequireArguments(args, 4, "GetPhrase2");
    RequireUser(login, args[0]);
    RequireCompany(login, args[1]);
    // The phrases are fetched for the logged-in company and user, not the ones in the arguments,
    // which are only checked.
    const auto phrases = Elements(
        server.Call("GetPhrases", {Variant(login.companyId), Variant(login.userId)}), 0, "GetPhrases");
    std::vector<std::string> shown;
    for (const Variant& phrase : phrases) shown.push_back(language.Show(phrase));
    const auto picked = PickPhrase(language, shown, language.Show(args[3]));
    if (!picked) return -1;
    // The fourth argument is by reference, and the server's own value is written back to it rather
    // than the shown text.
    args[3] = phrases[*picked];
    return 0;
}

Variant ShowCharaters(const ShellLogin& login, const ShellLanguage& language, std::span<Variant> args) {
    RequireArguments(args, 3, "ShowCharaters");
    RequireUser(login, args[0]);
    RequireCompany(login, args[1]);
    // A set that is neither a number nor a string, or text that is no integer such as "x", opens
    // the picker on set 1.
    const int set = args[2].IsNumeric() || args[2].IsString() ? platform::StrToIntDef(args[2].ToStr(), 1) : 1;
    const auto picked = PickCharacter(language, set);
    if (!picked) return Variant();
    // The set the user ended on goes back through the by-reference argument, so a caller can pass
    // it into its next call.
    args[2] = picked->set;
    return Variant::ArrayOf({language.Read(picked->character)});
}

// The calculator window, starting from the caller's text; Empty when the user cancels.
Variant GetCalcValue(const ShellLanguage& language, std::span<Variant> args) {
    RequireArguments(args, 1, "GetCalcValue");
    const auto value = CalculateInWindow(language, args[0].ToStr());
    return value ? Variant(platform::AnsiToWide(*value)) : Variant();
}

}  // namespace

std::shared_ptr<platform::AutomationObject> CreateF2Window(std::shared_ptr<ServerConnection> server,
                                                           const ShellLogin& login,
                                                           std::shared_ptr<const ShellLanguage> language) {
    auto window = std::make_shared<platform::AutomationObject>("HelmWorkCenter.F2Window");
    window->RegisterMethod("F2GetData", [server, login, language](std::span<Variant> args) {
        return F2GetData(*server, login, *language, args);
    });
    window->RegisterMethod("GetPhrase2", [server, login, language](std::span<Variant> args) {
        return GetPhrase2(*server, login, *language, args);
    });
    window->RegisterMethod("ShowCharaters", [login, language](std::span<Variant> args) {
        return ShowCharaters(login, *language, args);
    });
    window->RegisterMethod("GetCalcValue",
                           [language](std::span<Variant> args) { return GetCalcValue(*language, args); });
    return window;
}

}  // namespace helm
