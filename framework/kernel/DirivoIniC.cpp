// Loading the client configuration.
#include "framework/kernel/DirivoIni.h"

#include "framework/kernel/Revision.h"
#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"

namespace framework {

TDirivoIniC::TDirivoIniC() { Load(); }

void TDirivoIniC::Load() {
    // When LoadCommon fails, every field keeps its declared default and Servers stays
    // default-constructed.
    if (!LoadCommon(Side::Client, ErrorCode)) return;

    const platform::IniFile ini(IniFileName);
    LangType = ini.ReadString("Client Components", "LangType", "ENG");
    ProductVersion = ini.ReadString("ProductVersion", "Version", "");
    CreateGifBeforeSendEF = ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y");
    ReadCodePages(ini);
    ReadSupportCallBack(ini, "Server Information");
    std::string addresses = platform::Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    const int port = ini.ReadInteger("Server Information", "ServerPort", 211);
    if constexpr (kCurrentRevision) {
        AutoCheckNewMsg = ini.ReadString("TaskMessageCenter Setting", "AutoCheckNewMsg", "1");
        CheckInterval = ini.ReadString("TaskMessageCenter Setting", "CheckInterval", "1");
        PopupMsg = ini.ReadString("TaskMessageCenter Setting", "PopupMsg", "1");
        LoginCheck = ini.ReadString("TaskMessageCenter Setting", "LoginCheck", "0");
    }

    // Only one trailing ";" is dropped: "a;b;" becomes "a;b", while a lone ";" becomes empty and
    // ends in "E;000016".
    if (addresses.ends_with(';')) addresses.pop_back();
    if (addresses.empty()) {
        ErrorCode = "E;000016";
        return;
    }

    std::vector<std::string> entries;
    for (size_t start = 0;;) {
        const size_t end = addresses.find(';', start);
        // With end at npos the substring runs to the text's end, so "a;;b" yields three entries
        // with the middle one empty.
        entries.push_back(addresses.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const int count = static_cast<int>(entries.size());
    Servers = platform::Variant::ArrayCreate({{0, 1}, {0, count - 1}});
    for (int i = 0; i < count; ++i) {
        Servers.PutElement({0, i}, platform::Variant(entries[static_cast<size_t>(i)]));
        Servers.PutElement({1, i}, platform::Variant(port));
    }

    // Read only when a server list was found; the early return above leaves WorkDllPaths empty.
    WorkDllPaths = ReadWorkDllPaths(ini, "C_PKG");
}

}  // namespace framework
