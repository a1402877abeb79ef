/*
 * Registers the shell's service calls on the module's automation object, each through
 * RegisterConnectedCall with its argument count. Every lambda captures the session by reference,
 * so the session must outlive the object's calls. Names of a company, user or database that the
 * client sends are only compared with the connected identity. The work itself then uses the
 * session's own identity and connections. TransactionSQL adds the query right, a right check for
 * each statement's kind and the attachment write rule.
 */
#include "server/module/ServiceCalls.h"

#include "server/module/ModuleCalls.h"
#include "server/module/Session.h"
#include "server/services/MessageCatalog.h"
#include "server/services/ServiceValues.h"
#include "server/services/SystemParameters.h"
#include "server/services/UserSettings.h"
#include "server/sql/SimpleSql.h"
#include "server/sql/TransactionSql.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

// The framework writes only its attachment list with TransactionSQL, and only the attachments of
// the program that asks, in the company it works in. Rows of the ERP tables change through the
// providers, where rights and FLAG are checked.
AccessRule AttachmentRule(const Identity& who) {
    return {ClientAccess::WriteRows, {"ATTACH"}, {{"Parent", who.programId}, {"CompanyID", who.companyId}}};
}

// A statement needs the right of the program for what it does: adding, changing or deleting.
void RequireRightFor(const Session& session, StatementKind kind) {
    const ProgramRights& rights = session.Rights();
    // Any kind other than Insert or Update is judged by CanDeleteSome.
    const bool allowed = kind == StatementKind::Insert   ? rights.CanAdd()
                         : kind == StatementKind::Update ? rights.CanEditSome()
                                                         : rights.CanDeleteSome();
    if (!allowed) {
        const char* change = kind == StatementKind::Insert   ? "add"
                             : kind == StatementKind::Update ? "change"
                                                             : "delete";
        // For example, "user U may not delete rows of program P".
        throw ERequestRefused("user " + session.Who().userId + " may not " + change + " rows of program " +
                              session.Who().programId);
    }
}

unsigned CodePageArgument(std::span<Variant> args, size_t index) {
    // GetMessage's optional third argument; when it is left out or is Empty/Null, 936 is used, so
    // GetMessage(kind, code) behaves like GetMessage(kind, code, 936).
    return index < args.size() && !args[index].IsEmptyOrNull()
               ? static_cast<unsigned>(args[index].AsInteger())
               : 936;
}

Variant OptionalText(const std::optional<std::string>& text) {
    // A missing setting becomes Empty rather than an empty string, so the client can tell "not
    // set" from "set to nothing".
    return text ? WideTextOf(*text) : Variant();
}

}  // namespace

void RegisterServiceCalls(platform::AutomationObject& object, Session& session) {
    RegisterConnectedCall(object, session, "GetMessage", 2, [&session](std::span<Variant> args) {
        // Needs no company or user check: messages are read from the system database, and a
        // missing one answers with empty text.
        const auto text = GetMessage(session.System(), Utf8Of(args[0]), Utf8Of(args[1]),
                                     MessageLanguageOf(CodePageArgument(args, 2)));
        return WideTextOf(text.value_or(""));
    });
    RegisterConnectedCall(object, session, "GetSysInfo", 1, [&session](std::span<Variant> args) {
        // The named company must equal the connected one, case-insensitively; the lookup then uses
        // the session's spelling of the company id.
        session.RequireCompany(Utf8Of(args[0]));
        return GetSysInfo(session.System(), session.Who().companyId);
    });
    const ModuleCall simpleSql = [&session](std::span<Variant> args) {
        // Only element 0 is always read; elements 1 and 2 are read only when the array is long
        // enough.
        const auto parameters = ArrayElements(args[0], 1, "SimpleSQL's parameters");
        // The database name is checked only when the client sends one. Either way, the SQL runs on
        // the connected company connection with the session's database name.
        if (parameters.size() > 2) session.RequireCompanyDb(Utf8Of(parameters[2]));
        return RunSimpleSql(session.Company(), Utf8Of(parameters[0]),
                            parameters.size() > 1 ? Utf8Of(parameters[1]) : "", session.Who().companyDb);
    };
    // The same call object is registered under both spellings, so the two behave identically.
    RegisterConnectedCall(object, session, "SimpleSQL", 1, simpleSql);
    RegisterConnectedCall(object, session, "SimpleSql", 1, simpleSql);
    RegisterConnectedCall(object, session, "TransactionSQL", 1, [&session](std::span<Variant> args) {
        // The query right is checked before any parameter is read, so a user without it gets the
        // rights refusal whatever he sends.
        session.RequireQueryRight();
        const auto parameters = ArrayElements(args[0], 1, "TransactionSQL's parameters");
        std::vector<std::string> statements;
        // Element 0 is itself an array, and each of its elements is one statement's text.
        for (const Variant& statement : ArrayElements(parameters[0], 1, "the statements"))
            statements.push_back(Utf8Of(statement));
        // The callback refuses each statement whose kind the program's rights do not allow. Writes
        // are further limited to the attachment rows of AttachmentRule.
        return Variant(RunTransactionSql(session.Company(), statements, session.Who().companyDb,
                                         AttachmentRule(session.Who()),
                                         [&session](StatementKind kind) { RequireRightFor(session, kind); }));
    });
    RegisterConnectedCall(object, session, "GetUserDefine", 1, [&session](std::span<Variant> args) {
        const auto parameters = ArrayElements(args[0], 4, "GetUserDefine's parameters");
        session.RequireCompany(Utf8Of(parameters[0]));
        // Both the company and the user must be the connected ones, so a client can read only its
        // own settings.
        session.RequireUser(Utf8Of(parameters[1]));
        return OptionalText(GetUserDefine(session.System(), session.Who().companyId, session.Who().userId,
                                          Utf8Of(parameters[2]), Utf8Of(parameters[3])));
    });
    RegisterConnectedCall(object, session, "SetUserDefine", 1, [&session](std::span<Variant> args) {
        const auto parameters = ArrayElements(args[0], 5, "SetUserDefine's parameters");
        session.RequireCompany(Utf8Of(parameters[0]));
        session.RequireUser(Utf8Of(parameters[1]));
        // Writes only under the connected company and user, whatever the client names beyond the
        // checked values.
        return WideTextOf(SetUserDefine(session.System(), session.Who().companyId, session.Who().userId,
                                        Utf8Of(parameters[2]), Utf8Of(parameters[3]), Utf8Of(parameters[4])));
    });
}

}  // namespace server
