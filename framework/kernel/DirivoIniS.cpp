// Loading the server configuration.
#include "framework/kernel/DirivoIni.h"

#include "framework/kernel/RIVUZEruzirudiU.h"
#include "framework/kernel/Revision.h"
#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"

namespace framework {

using platform::Variant;

TDirivoIniS::TDirivoIniS() { Load(); }

void TDirivoIniS::Load() {
    // Created before LoadCommon, so DBSettings is always a 4x8 array even when the load ends
    // early; cells that no line below writes keep the array's initial value.
    DBSettings = Variant::ArrayCreate({{0, 3}, {0, 7}});
    if (!LoadCommon(Side::Server, ErrorCode)) return;

    const platform::IniFile ini(IniFileName);
    ProductVersion = ini.ReadString("ProductVersion", "Version", "");
    ReadCodePages(ini);

    // Each of the three helpers writes one cell: text stores a string, number stores an integer,
    // and password writes column 2 of a row with the stored text passed through DecodeSQLSa.
    const auto text = [&](int row, int col, std::string_view section, std::string_view key, std::string_view def) {
        DBSettings.PutElement({row, col}, Variant(ini.ReadString(section, key, def)));
    };
    const auto number = [&](int row, int col, std::string_view section, std::string_view key, int def) {
        DBSettings.PutElement({row, col}, Variant(ini.ReadInteger(section, key, def)));
    };
    const auto password = [&](int row, std::string_view key) {
        DBSettings.PutElement({row, 2}, Variant(DecodeSQLSa(ini.ReadString("DBE Setting", key, ""))));
    };

    text(0, 0, "DBE Setting", "MainAlias", "Helm");
    text(0, 1, "DBE Setting", "MainUserName", "sa");
    password(0, "XXXXXX");
    text(0, 3, "DBE Setting", "MainDBType", "MSSQL");
    text(0, 4, "DBE Setting", "MainDBName", "");
    text(0, 5, "DBE Setting", "MainServerName", "");
    number(0, 6, "DBE Setting", "MainConnectionTimeOut", 300);
    number(0, 7, "DBE Setting", "MainCommandTimeOut", 3000);

    text(1, 0, "DBE Setting", "TempAlias", "HelmTemp");
    text(1, 1, "DBE Setting", "TempUserName", "sa");
    password(1, "TempPassword");
    text(1, 3, "DBE Setting", "TempDBType", "PARADOX");
    text(1, 4, "DBE Setting", "TempDBName", "");
    text(1, 5, "DBE Setting", "TempDriverName", "PostgreSQL");
    number(1, 6, "DBE Setting", "TempConnectionTimeOut", 300);
    number(1, 7, "DBE Setting", "TempCommandTimeOut", 3000);

    // This address is trimmed, unlike the other cells; row 2 then holds the server port, the
    // client socket port and a collation in columns 1 to 3.
    DBSettings.PutElement({2, 0}, Variant(platform::Trim(ini.ReadString("DBPasswordCtrl", "ComputerName", ""))));
    number(2, 1, "DBPasswordCtrl", "ServerPort", 211);
    number(2, 2, "DBPasswordCtrl", "ClientSocketPort", 1024);
    // The server reads SupportCallBack from "DBPasswordCtrl", while the client reads it from
    // "Server Information".
    ReadSupportCallBack(ini, "DBPasswordCtrl");
    text(2, 3, "DBE Setting", "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");

    text(3, 0, "DBE Setting", "EctAlias", "EDIDATA");
    text(3, 1, "DBE Setting", "EctUserName", "sa");
    text(3, 2, "DBE Setting", "EctPassword", "");  // kept as stored

    // Read back from the array, so it is the MainServerName value as stored, which is empty by
    // default.
    const std::string mainServer = DBSettings.GetElement({0, 5}).AsString();
    if constexpr (kCurrentRevision) {
        const auto address = [&](std::string_view key) {
            std::string value = ini.ReadString("DBE Setting", key, "");
            // A value made only of blanks falls back to the main server name; a non-blank value is
            // returned untrimmed.
            return platform::Trim(value).empty() ? mainServer : value;
        };
        SystemControlAddress = address("SystemControlAddress");
        OtherSystemControlAddress = address("OtherSystemControlAddress");
    }
    const std::string dbType = DBSettings.GetElement({0, 3}).AsString();
    // Compared ignoring case: "oracle" gives 1, and the default "MSSQL" gives 0.
    DBKind = platform::SameText(dbType, "ORACLE") ? 1 : platform::SameText(dbType, "DB2") ? 2 : 0;

    WorkDllPaths = ReadWorkDllPaths(ini, "S_PKG");
}

}  // namespace framework
