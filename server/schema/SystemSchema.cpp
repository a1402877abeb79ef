#include "server/schema/SystemSchema.h"

#include "server/schema/AuditColumns.h"
#include "server/storage/AccessVersion.h"
#include "server/storage/ColumnBuilders.h"

namespace server {
namespace {

constexpr int kCode = 10;
constexpr int kNameWidth = 60;
constexpr int kKeyList = 100;
// Settings saved for every program carry twenty asterisks as their program.
constexpr int kSettingProgram = 20;
// crypto_pwhash_STRBYTES less its terminating zero.
constexpr int kPasswordHash = 127;
constexpr int kDateTime = 17;

TableDef Companies() {
    return Table("COMPANIES",
                 {Text("COMPANY_ID", kCode, true), Text("DB_NAME", 64, true), Text("NAME", kNameWidth)},
                 {"COMPANY_ID"});
}

TableDef UserGroups() {
    // Groups form a tree; a user's group list is its group and every group below it.
    return Table("USER_GROUPS",
                 {Text("GROUP_ID", kCode, true), Text("NAME", kNameWidth), Text("PARENT_GROUP", kCode)},
                 {"GROUP_ID"}, {References("PARENT_GROUP", "USER_GROUPS", "GROUP_ID")});
}

TableDef Users() {
    // The ERP's user table: code, name, group, whether base-data rights limit the user (Y/N).
    return Table("QVRMA",
                 {Text("MA001", kCode, true), Text("MA002", 30), Text("MA003", kCode),
                  OneOf("MA004", {"Y", "N"}, false)},
                 {"MA001"}, {References("MA003", "USER_GROUPS", "GROUP_ID")});
}

TableDef Programs() {
    // What the server tells a program at connection: packet size, main, head and detail tables.
    return Table("PROGRAMS",
                 {Text("PROGRAM_ID", kCode, true), Integer("MAX_RECORD"), Text("M11_TABLE", kCode),
                  Text("M11_KEY", kKeyList), Text("M11_SELECT", 0), Text("H11_TABLE", kCode),
                  Text("H11_KEY", kKeyList), Text("D11_TABLE", kCode), Text("D11_KEY", kKeyList),
                  Text("D11_SELECT", 0)},
                 {"PROGRAM_ID"});
}

TableDef Permissions(std::string name, std::string subject, std::string subjectTable,
                     std::string subjectKey) {
    // The permission text a program decodes into rights, and the component overrides.
    return Table(std::move(name),
                 {Text(subject, kCode, true), Text("PROGRAM_ID", kCode, true), Text("POWER_DATA", kKeyList),
                  Text("EX_POWER", 0)},
                 {subject, "PROGRAM_ID"},
                 {References(subject, std::move(subjectTable), std::move(subjectKey)),
                  References("PROGRAM_ID", "PROGRAMS", "PROGRAM_ID")});
}

TableDef SystemParameters() {
    return Table("SYSTEM_PARAMETERS",
                 {Text("COMPANY_ID", kCode, true), Text("NAME", 20, true), Text("VALUE", 255)},
                 {"COMPANY_ID", "NAME"}, {References("COMPANY_ID", "COMPANIES", "COMPANY_ID")});
}

TableDef Messages() {
    return Table("MESSAGES",
                 {Text("KIND", 1, true), Text("CODE", 6, true),
                  OneOf("LANGUAGE", {std::string(kLanguageGb), std::string(kLanguageBig5),
                                     std::string(kLanguageEnglish)}),
                  Text("TEXT", 0, true)},
                 {"KIND", "CODE", "LANGUAGE"});
}

TableDef UserSettings() {
    // One row per item ("InputSettings002" / "IsKeepOnAdd"), or the whole document under item ".".
    return Table(
        "USER_SETTINGS",
        {Text("COMPANY_ID", kCode, true), Text("USER_ID", kCode, true),
         Text("PROGRAM_ID", kSettingProgram, true), Text("SETTING", kNameWidth, true), Text("ITEM", kNameWidth, true),
         Text("VALUE", 0)},
        {"COMPANY_ID", "USER_ID", "PROGRAM_ID", "SETTING", "ITEM"},
        {References("COMPANY_ID", "COMPANIES", "COMPANY_ID"), References("USER_ID", "QVRMA", "MA001")});
}

TableDef FormLayouts() {
    return Table("FORM_LAYOUTS",
                 {Text("COMPANY_ID", kCode, true), Text("PROGRAM_ID", kCode, true), Text("DOCUMENT", 0)},
                 {"COMPANY_ID", "PROGRAM_ID"}, {References("COMPANY_ID", "COMPANIES", "COMPANY_ID")});
}

TableDef Phrases() {
    // Common phrases offered by the phrase picker; USER_ID "" holds the company's shared ones.
    return Table("PHRASES",
                 {Text("COMPANY_ID", kCode, true), Text("USER_ID", kCode, true), Integer("SEQ", true),
                  Text("PHRASE", 255, true)},
                 {"COMPANY_ID", "USER_ID", "SEQ"}, {References("COMPANY_ID", "COMPANIES", "COMPANY_ID")});
}

TableDef UserLogins() {
    // How a user proves who he is to the application server daemon: an Argon2id hash in the form
    // libsodium writes it (algorithm, parameters and salt inside), and whether he may log in at all.
    return Table("USER_LOGINS",
                 {Text("USER_ID", kCode, true), Text("PASSWORD_HASH", kPasswordHash, true),
                  OneOf("DISABLED", {"Y", "N"}), Text("CHANGED", kDateTime)},
                 {"USER_ID"}, {References("USER_ID", "QVRMA", "MA001")});
}

TableDef UserCompanies() {
    // The companies a user may work in over the network.
    return Table(
        "USER_COMPANIES", {Text("USER_ID", kCode, true), Text("COMPANY_ID", kCode, true)},
        {"USER_ID", "COMPANY_ID"},
        {References("USER_ID", "QVRMA", "MA001"), References("COMPANY_ID", "COMPANIES", "COMPANY_ID")});
}

}  // namespace

const std::vector<TableDef>& LoginTables() {
    static const std::vector<TableDef> tables = {UserLogins(), UserCompanies()};
    return tables;
}

const std::vector<TableDef>& SystemTables() {
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> all = FirstSystemTables();
        all.insert(all.end(), LoginTables().begin(), LoginTables().end());
        all.push_back(AccessVersionTable());
        return all;
    }();
    return tables;
}

const std::vector<std::string>& AccessTableNames() {
    static const std::vector<std::string> names = {"COMPANIES",   "USER_GROUPS",      "QVRMA",
                                                   "PROGRAMS",    "USER_PERMISSIONS", "GROUP_PERMISSIONS",
                                                   "USER_LOGINS", "USER_COMPANIES"};
    return names;
}

const std::vector<TableDef>& FirstSystemTables() {
    // Referenced tables come before the tables that reference them.
    static const std::vector<TableDef> tables = {
        Companies(),
        UserGroups(),
        Users(),
        Programs(),
        Permissions("USER_PERMISSIONS", "USER_ID", "QVRMA", "MA001"),
        Permissions("GROUP_PERMISSIONS", "GROUP_ID", "USER_GROUPS", "GROUP_ID"),
        SystemParameters(),
        Messages(),
        UserSettings(),
        FormLayouts(),
        Phrases(),
    };
    return tables;
}

}  // namespace server
