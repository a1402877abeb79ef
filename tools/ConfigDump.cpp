#include "tools/ConfigDump.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/Revision.h"
#include "platform/core/CodePage.h"
#include "platform/core/Registry.h"
#include "tools/QvTool.h"

namespace tools {

namespace {

using platform::Variant;

/// Writes lines, turning the configuration's ANSI texts into the terminal's UTF-8.
class FieldPrinter {
  public:
    explicit FieldPrinter(std::ostream& out) : out_(out) {}

    void Text(const char* name, const std::string& value) {
        out_ << name << '=' << platform::AnsiToUtf8(value) << '\n';
    }
    void Number(const char* name, int value) { out_ << name << '=' << value << '\n'; }
    void Flag(const char* name, bool value) { out_ << name << '=' << (value ? "True" : "False") << '\n'; }

    void List(const char* name, const std::vector<std::string>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            out_ << name << '[' << i << "]=" << platform::AnsiToUtf8(values[i]) << '\n';
    }

    /// A two-dimensional array; the elements at `secrets` are passwords and never printed.
    void Grid(const char* name, const Variant& grid, const std::set<std::pair<int, int>>& secrets = {}) {
        if (grid.DimCount() != 2) return;
        for (int i = grid.LowBound(1); i <= grid.HighBound(1); ++i)
            for (int j = grid.LowBound(2); j <= grid.HighBound(2); ++j) {
                const Variant element = grid.GetElement({i, j});
                out_ << name << '[' << i << ',' << j << "]=";
                out_ << (secrets.contains({i, j}) ? Secret(element.ToStr())
                                                  : platform::AnsiToUtf8(element.ToStr()));
                out_ << '\n';
            }
    }

  private:
    static std::string Secret(const std::string& password) {
        if (password == "QV_Say_Password_Error") return "(not decodable)";
        return password.empty() ? "(not set)" : "(set)";
    }

    std::ostream& out_;
};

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
    if constexpr (framework::kCurrentRevision) {
        p.Text("AutoCheckNewMsg", c.AutoCheckNewMsg);
        p.Text("CheckInterval", c.CheckInterval);
        p.Text("PopupMsg", c.PopupMsg);
        p.Text("LoginCheck", c.LoginCheck);
    }
    return c.ErrorCode;
}

std::string DumpServerConfig(std::ostream& out) {
    const framework::TDirivoIniS s;
    FieldPrinter p(out);
    DumpCommon(p, s);
    p.Grid("DBSettings", s.DBSettings, {{0, 2}, {1, 2}, {3, 2}});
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

std::string ExplainConfigError(const std::string& errorCode) {
    if (errorCode == "E;000015")
        return "the registry " + platform::RegistryFileName() +
               " holds no key Software\\QVR\\Dirivo (QVR_REGISTRY names the registry.ini of an installation)";
    if (errorCode == "E;000016") return "no server address ([Server Information] ComputerName is empty)";
    return "";
}

}  // namespace

int DumpConfig(ConfigSide side, std::ostream& out, std::ostream& err) {
    const std::string errorCode = side == ConfigSide::Client ? DumpClientConfig(out) : DumpServerConfig(out);
    if (errorCode.empty()) return kOk;
    const std::string meaning = ExplainConfigError(errorCode);
    err << "qvtool: the " << (side == ConfigSide::Client ? "client" : "server") << " configuration reports "
        << errorCode << (meaning.empty() ? "" : ": " + meaning) << "\n";
    return kFailed;
}

}  // namespace tools
