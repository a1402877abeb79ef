/*
 * Implements the automation object a client talks to. The constructor registers every call by
 * name, sharing session_ with the service, validation, lookup and history calls. Connect logs the
 * session in and builds the providers for the program. Provider calls then reach pvdMain,
 * pvdConSave or pvdColor by name. The providers are rebuilt on each Connect, so after a refused
 * reconnect FindProvider finds none.
 */
#include "server/module/RemoteDataModule.h"

#include "platform/core/AnsiString.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/BaseDataRights.h"
#include "server/module/ColorProvider.h"
#include "server/module/HistoryCalls.h"
#include "server/module/LookupCalls.h"
#include "server/module/MainProvider.h"
#include "server/module/ModuleCalls.h"
#include "server/module/SchemeCalls.h"
#include "server/module/SchemeProvider.h"
#include "server/module/ServiceCalls.h"
#include "server/module/ValidationCalls.h"
#include "server/schema/CompanySchema.h"
#include "server/services/FormLayouts.h"
#include "server/services/ProgramList.h"
#include "server/services/ServerInfo.h"
#include "server/services/ServiceValues.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {

using platform::Variant;

RemoteDataModule::RemoteDataModule(std::shared_ptr<Backend> backend, std::optional<NetworkUser> boundTo)
    : AutomationObject(kProgId), session_(std::move(backend), std::move(boundTo)) {
    RegisterProviderCalls();
    RegisterModuleCalls();
    RegisterSchemeCalls();
    RegisterServiceCalls(*this, session_);
    RegisterValidationCalls(*this, session_);
    RegisterLookupCalls(*this, session_);
    RegisterHistoryCalls(*this, session_);
}

RemoteDataModule::~RemoteDataModule() = default;

Variant RemoteDataModule::Connect(const Variant& arguments) {
    // The earlier providers are dropped first, so a refused login leaves no provider of an earlier
    // program reachable.
    main_.reset();
    schemes_.reset();
    colors_.reset();
    const LoginResult result = session_.Connect(ParseConnectRequest(arguments));
    // A refused login answers its LoginResult as an integer, the same form as Accepted, instead of
    // throwing.
    if (result != LoginResult::Accepted) return static_cast<int>(result);

    schemes_ = std::make_unique<SchemeProvider>(session_);
    // A program whose main table is not a table of the company database has no pvdMain and no
    // pvdColor.
    if (const TableDef* table = ClientTable(session_.ServerValue("M11_TABLE"))) {
        // ColorProvider is given *main_, so it is built after main_ and only when main_ exists.
        main_ = std::make_unique<MainProvider>(session_, *table);
        colors_ = std::make_unique<ColorProvider>(session_, *main_);
    }
    return static_cast<int>(LoginResult::Accepted);
}

std::string RemoteDataModule::CompanyDatabase(const std::string& user, const std::string& company) {
    // Checks that the session may be used and is bound to this user and company. It then looks the
    // company up in COMPANIES, and an unknown company is refused rather than answered empty.
    session_.CheckAccess();
    session_.RequireBoundTo(user, company);
    const auto database = QueryValue(
        *session_.OpenSystem(), "SELECT DB_NAME FROM COMPANIES WHERE COMPANY_ID = ?", {WideTextOf(company)});
    if (!database) throw ERequestRefused("there is no company \"" + company + "\"");
    return Utf8Of(*database);
}

Variant RemoteDataModule::UserPrograms(const std::string& user, const std::string& company) {
    const std::string database = CompanyDatabase(user, company);
    const std::unique_ptr<Database> system = session_.OpenSystem();
    // The user must exist in QVRMA of the system database before any program is listed.
    if (!QueryValue(*system, "SELECT 1 FROM QVRMA WHERE MA001 = ?", {WideTextOf(user)}))
        throw ERequestRefused("unknown user");
    const std::unique_ptr<Database> companyDatabase = session_.OpenCompany(database);
    std::vector<Variant> programs;
    // Each program becomes a four-element array of wide texts: code, simplified, traditional and
    // English name.
    for (const ProgramEntry& program : ProgramsOf(*system, *companyDatabase, user))
        programs.push_back(
            Variant::ArrayOf({WideTextOf(program.code), WideTextOf(program.simplifiedName),
                              WideTextOf(program.traditionalName), WideTextOf(program.englishName)}));
    return Variant::ArrayOf(std::move(programs));
}

Provider& RemoteDataModule::FindProvider(const Variant& name) {
    const std::string text = Utf8Of(name);
    Provider* provider = nullptr;
    // Names compare without regard to case. A known name whose provider was not built (no Connect
    // yet, or no main table) is refused like an unknown name.
    if (platform::SameText(text, "pvdMain")) provider = main_.get();
    if (platform::SameText(text, "pvdConSave")) provider = schemes_.get();
    if (platform::SameText(text, "pvdColor")) provider = colors_.get();
    if (!provider) throw ERequestRefused("provider \"" + text + "\" not found");
    return *provider;
}

bool RemoteDataModule::SessionEnded() const {
    return session_.Ended();
}

MainProvider& RemoteDataModule::Main() {
    // GetRecCount and SetTopRow go through here, so both are refused for a program without a main
    // table.
    if (!main_) throw ERequestRefused("program " + session_.Who().programId + " has no main table");
    return *main_;
}

void RemoteDataModule::RegisterProviderCalls() {
    RegisterConnectedCall(*this, session_, platform::wire::kDataRequest, 2, [this](std::span<Variant> args) {
        FindProvider(args[0]).DataRequest(args[1]);
        return Variant();
    });
    RegisterConnectedCall(*this, session_, platform::wire::kGetRecords, 3, [this](std::span<Variant> args) {
        int rowsSent = 0;
        // options is an optional extra argument; without it, neither metadata nor a reset is asked
        // for.
        const int options = args.size() > 3 ? args[3].AsInteger() : 0;
        Variant packet = FindProvider(args[0]).GetRecords(args[1].AsInteger(), options, rowsSent);
        // rowsSent and errorCount go back to the client through the argument slots args[2] and
        // args[3], which the lambdas overwrite.
        args[2] = rowsSent;
        return packet;
    });
    RegisterConnectedCall(*this, session_, platform::wire::kApplyUpdates, 4, [this](std::span<Variant> args) {
        int errorCount = 0;
        // A client that may repeat the save after a lost connection adds its token (ApplyTokens.h).
        const std::string token = args.size() > 4 && !args[4].IsEmptyOrNull() ? Utf8Of(args[4]) : "";
        Variant result = FindProvider(args[0]).ApplyUpdates(args[1], args[2].AsInteger(), errorCount, token);
        args[3] = errorCount;
        return result;
    });
}

void RemoteDataModule::RegisterModuleCalls() {
    // These three are registered with RegisterCall rather than RegisterConnectedCall.
    // CompanyDatabase, and UserPrograms through it, still runs session_.CheckAccess and the
    // binding check itself.
    RegisterCall(*this, "Connect", 1, [this](std::span<Variant> args) { return Connect(args[0]); });
    // The shell's launcher asks before any program is connected: [user, company] gives
    // [[code, simplified name, traditional name, English name], ...].
    RegisterCall(*this, "UserPrograms", 2,
                 [this](std::span<Variant> args) { return UserPrograms(Utf8Of(args[0]), Utf8Of(args[1])); });
    // [user, company]: the company's database, for a login that names only the company.
    RegisterCall(*this, "CompanyDatabase", 2, [this](std::span<Variant> args) {
        return WideTextOf(CompanyDatabase(Utf8Of(args[0]), Utf8Of(args[1])));
    });
    RegisterConnectedCall(*this, session_, "SvrData", 0,
                          [this](std::span<Variant>) { return WideTextOf(session_.ServerData()); });
    // Whatis and WhatIs are one name to a late-bound call.
    RegisterConnectedCall(*this, session_, "WhatIs", 1, [this](std::span<Variant> args) {
        const Variant answer = WhatIs(Utf8Of(args[0]), session_.Company());
        // A string answer is re-encoded as wide text; any other answer passes through unchanged.
        return answer.IsString() ? WideTextOf(Utf8Of(answer)) : answer;
    });
    RegisterConnectedCall(*this, session_, "GetRecCount", 0,
                          [this](std::span<Variant>) { return Variant(Main().CountRows()); });
    RegisterConnectedCall(*this, session_, "SetTopRow", 1, [this](std::span<Variant> args) {
        Main().SetTopRow(args[0].AsInteger());
        return Variant();
    });
    RegisterConnectedCall(*this, session_, "GetBaseLimitedRecs", 2, [this](std::span<Variant> args) {
        return GetBaseLimitedRecs(session_, Utf8Of(args[0]), Utf8Of(args[1]));
    });
    RegisterConnectedCall(*this, session_, "GetFormat", 2, [this](std::span<Variant> args) {
        // The company named by the client must be the session's; the layout is then read for the
        // session's own company id.
        session_.RequireCompany(Utf8Of(args[0]));
        return WideTextOf(GetFormat(session_.System(), session_.Who().companyId, Utf8Of(args[1])));
    });
}

void RemoteDataModule::RegisterSchemeCalls() {
    RegisterConnectedCall(*this, session_, "LoadTable", 1, [this](std::span<Variant> args) {
        // LoadTable takes one [user, program] array, and Load itself refuses a user other than the
        // connected one.
        const auto owner = ArrayElements(args[0], 2, "LoadTable's [user, program]");
        schemes_->Load(Utf8Of(owner[0]), Utf8Of(owner[1]));
        return Variant();
    });
    RegisterConnectedCall(*this, session_, "InsertConTable", 1, [this](std::span<Variant> args) {
        return WideTextOf(InsertConTable(session_, args[0]));
    });
    RegisterConnectedCall(*this, session_, "DeleteConTable", 1, [this](std::span<Variant> args) {
        return WideTextOf(DeleteConTable(session_, args[0]));
    });
    RegisterConnectedCall(*this, session_, "ChangeConName", 2, [this](std::span<Variant> args) {
        return WideTextOf(ChangeConName(session_, args[0], args[1]));
    });
}

}  // namespace server
