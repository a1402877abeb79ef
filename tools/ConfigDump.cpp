/*
 * Prints the client or the server configuration for the config verb. DumpConfig picks the side,
 * and DumpClientConfig or DumpServerConfig builds that side's configuration object and passes it
 * through one FieldPrinter: first the fields both sides share, then that side's own fields. The
 * server side also prints what the storage and daemon configuration loaders resolve. Each dump
 * returns the configuration's ErrorCode, and DumpConfig turns a non-empty code into a message on
 * err and kFailed. Password values are never written out; only whether one is set is printed.
 */
#include "tools/ConfigDump.h"

#include <regex>
#include <string>
#include <vector>

#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/Revision.h"
#include "platform/core/CodePage.h"
#include "platform/core/Registry.h"
#include "server/daemon/DaemonConfig.h"
#include "server/storage/ServerConfig.h"
#include "tools/QvTool.h"

namespace tools {

namespace {

using platform::Variant;

/// Writes lines, turning the configuration's ANSI texts into the terminal's UTF-8.
class FieldPrinter {
  public:
    // The printer holds a reference to the stream, so the stream must outlive it.
    explicit FieldPrinter(std::ostream& out) : out_(out) {}

    // Configuration texts are ANSI bytes and are converted for the terminal; numbers and flags
    // need no conversion.
    void Text(const char* name, const std::string& value) {
        out_ << name << '=' << platform::AnsiToUtf8(value) << '\n';
    }
    void Number(const char* name, int value) { out_ << name << '=' << value << '\n'; }
    void Flag(const char* name, bool value) { out_ << name << '=' << (value ? "True" : "False") << '\n'; }

    // Prints one line per element, such as WorkDllPaths[0]=…; an empty vector prints nothing.
    void List(const char* name, const std::vector<std::string>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            out_ << name << '[' << i << "]=" << platform::AnsiToUtf8(values[i]) << '\n';
    }

    /// A two-dimensional array.
    void Grid(const char* name, const Variant& grid) {
        // Anything other than a two-dimensional array prints nothing. Both bounds are inclusive
        // and rows go first: a grid with bounds 0..1 by 0..2 prints six lines, from Servers[0,0]
        // through Servers[1,2].
        if (grid.DimCount() != 2) return;
        for (int i = grid.LowBound(1); i <= grid.HighBound(1); ++i)
            for (int j = grid.LowBound(2); j <= grid.HighBound(2); ++j)
                out_ << name << '[' << i << ',' << j
                     << "]=" << platform::AnsiToUtf8(grid.GetElement({i, j}).ToStr()) << '\n';
    }
    /// A password: only whether there is one.
    void Secret(const char* name, const std::string& password) {
        // One of three markers is printed in place of the value: the exact string
        // QV_Say_Password_Error gives "(not decodable)", an empty string gives "(not set)", and
        // anything else gives "(set)".
        out_ << name << '=';
        if (password == "QV_Say_Password_Error")
            out_ << "(not decodable)";
        else
            out_ << (password.empty() ? "(not set)" : "(set)");
        out_ << '\n';
    }

  private:
    std::ostream& out_;
};

// Both configuration objects are passed here as framework::TDirivoIni, so these fields print the
// same way and in the same order on either side.
void DumpCommon(FieldPrinter& p, const framework::TDirivoIni& c) {
    p.Text("InstallPath", c.InstallPath);
    p.Text("ProfilePath", c.ProfilePath);
    p.Text("ProfileType", c.ProfileType);
    p.Text("ProfileName", c.ProfileName);
    p.Text("UICodePage", c.UICodePage);
    p.Text("DBCodePage", c.DBCodePage);
    p.Text("SystemCodePage", c.SystemCodePage);
    p.Number("UIConvert", c.UIConvert);
    p.Number("DBConvert", c.DBConvert);
    p.Flag("SupportCallBack", c.SupportCallBack);
    p.Text("IniFileName", c.IniFileName);
}

// All fields are printed even when ErrorCode is set. The returned code is empty when the
// configuration reported nothing.
std::string DumpClientConfig(std::ostream& out) {
    const framework::TDirivoIniC c;
    FieldPrinter p(out);
    DumpCommon(p, c);
    p.Grid("Servers", c.Servers);
    p.Text("ErrorCode", c.ErrorCode);
    p.Text("LangType", c.LangType);
    p.List("WorkDllPaths", c.WorkDllPaths);
    p.Text("ProductVersion", c.ProductVersion);
    p.Text("CreateGifBeforeSendEF", c.CreateGifBeforeSendEF);
    // These four lines are compiled in only when framework::kCurrentRevision is true.
    if constexpr (framework::kCurrentRevision) {
        p.Text("AutoCheckNewMsg", c.AutoCheckNewMsg);
        p.Text("CheckInterval", c.CheckInterval);
        p.Text("PopupMsg", c.PopupMsg);
        p.Text("LoginCheck", c.LoginCheck);
    }
    return c.ErrorCode;
}

// A libpq connection string with any password in it hidden (the server refuses such a string anyway).
std::string WithoutPassword(const std::string& connection) {
    // Matches "password", in any letter case, with optional spaces around '='. The value is either
    // a single-quoted run or everything up to the next whitespace, and every match is replaced.
    // For example, "host=db password='a b' user=x" becomes "host=db password=(set) user=x".
    static const std::regex password(R"((password\s*=\s*)('[^']*'|\S*))", std::regex::icase);
    return std::regex_replace(connection, password, "$1(set)");
}

// What the server runs on, named by the keys of DirivoS.ini: its storage ("DBE Setting") and the
// daemon's section "AppServer", as the server reads them (defaults filled in, paths resolved).
void DumpStorage(FieldPrinter& p) {
    // A default-constructed config is assigned only if loading succeeds. On failure, no storage or
    // AppServer lines are printed.
    server::ServerConfig storage;
    try {
        storage = server::LoadServerConfig();
    } catch (const std::exception&) {
        return;  // no installation: the error code tells
    }
    p.Text("MainDBType", storage.databaseType);
    // Only a database type of exactly "POSTGRESQL" prints a connection string and pool size. Every
    // other type prints its data folder under the key MainDBName.
    if (storage.databaseType == "POSTGRESQL") {
        p.Text("MainConnection", WithoutPassword(storage.connection));
        p.Number("MainPoolSize", storage.poolSize);
    } else {
        p.Text("MainDBName", storage.dataFolder);
    }
    // The daemon settings are loaded from the storage config that was just read, so they are
    // printed only when that load succeeded.
    const server::DaemonConfig daemon = server::LoadDaemonConfig(storage);
    p.Text("AppServer.Address", daemon.listenAddress);
    p.Number("AppServer.Port", daemon.port);
    p.Text("AppServer.Certificate", daemon.certificateFile);
    p.Text("AppServer.PrivateKey", daemon.privateKeyFile);
    // The durations print as their raw counts, narrowed to int, in whatever unit each duration
    // type uses.
    p.Number("AppServer.IdleTimeout", static_cast<int>(daemon.idleTimeout.count()));
    p.Number("AppServer.MaxRequestBytes", static_cast<int>(daemon.maxRequestBytes));
    p.Number("AppServer.Workers", daemon.workers);
    p.Number("AppServer.LoginDelayMs", static_cast<int>(daemon.loginDelay.count()));
}

// Output order is the shared fields, then storage and daemon, then the password markers and the
// remaining fields.
std::string DumpServerConfig(std::ostream& out) {
    const framework::TDirivoIniS s;
    FieldPrinter p(out);
    DumpCommon(p, s);
    DumpStorage(p);
    // The database passwords of the configuration, never their values.
    if (s.DBSettings.DimCount() == 2) {
        // Only rows 0, 1 and 3 of column 2 are printed, and only as Secret markers. The grid must
        // be two-dimensional before any element is read.
        p.Secret("XXXXXX", s.DBSettings.GetElement({0, 2}).ToStr());
        p.Secret("TempPassword", s.DBSettings.GetElement({1, 2}).ToStr());
        p.Secret("EctPassword", s.DBSettings.GetElement({3, 2}).ToStr());
    }
    p.Text("ErrorCode", s.ErrorCode);
    p.List("WorkDllPaths", s.WorkDllPaths);
    p.Text("ProductVersion", s.ProductVersion);
    p.Number("DBKind", s.DBKind);
    if constexpr (framework::kCurrentRevision) {
        p.Text("SystemControlAddress", s.SystemControlAddress);
        p.Text("OtherSystemControlAddress", s.OtherSystemControlAddress);
    }
    return s.ErrorCode;
}

// Only two codes have an explanation. Any other code gets an empty string, and DumpConfig then
// prints the code alone.
std::string ExplainConfigError(const std::string& errorCode) {
    if (errorCode == "E;000015")
        return "the registry " + platform::RegistryFileName() +
               " holds no key Software\\QVR\\Dirivo (QVR_REGISTRY names the registry.ini of an installation)";
    if (errorCode == "E;000016") return "no server address ([Server Information] ComputerName is empty)";
    return "";
}

}  // namespace

int DumpConfig(ConfigSide side, std::ostream& out, std::ostream& err) {
    // The fields go to out before the error code is known, so a failing run still leaves its dump
    // on out.
    const std::string errorCode = side == ConfigSide::Client ? DumpClientConfig(out) : DumpServerConfig(out);
    if (errorCode.empty()) return kOk;
    const std::string meaning = ExplainConfigError(errorCode);
    // Example: "qvtool: the server configuration reports E;000016: no server address ([Server
    // Information] ComputerName is empty)".
    err << "qvtool: the " << (side == ConfigSide::Client ? "client" : "server") << " configuration reports "
        << errorCode << (meaning.empty() ? "" : ": " + meaning) << "\n";
    return kFailed;
}

}  // namespace tools
