#include "server/demo/DemoSystem.h"

#include "server/demo/DemoData.h"
#include "server/services/NetworkLogins.h"
#include "server/services/Users.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

struct DemoUser {
    std::string_view code;
    std::string_view name;
    std::string_view group;
    /// The permission text for PTCI08: field 3 holds edit (2), delete (3), print (6), the two
    /// field groups (7, 8) and add (9); fields 4 and 5 the same for the group's and others' rows.
    std::string_view powerData;
};

constexpr DemoUser kUsers[] = {
    {kDemoAdministrator, "系统管理员", "ADMIN", "PTCI08,Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY"},
    {kDemoViewer, "查询人员", "SALES", "PTCI08,N,N,YNNNNYYYNNNN,NNNNNNN,NNNNNNN"},
    {kDemoClerk, "录入人员", "SALES", "PTCI08,N,N,YYNNNYYYYNNN,NNNNNNN,NNNNNNN"},
    {kDemoAgent, "业务人员", "SALES", "PTCI08,N,Y,YYYNNYYYYNNN,NYNNNNN,NYNNNNN"},
};

// The parameters the job reads, with the values of a company in mainland China.
constexpr std::pair<std::string_view, std::string_view> kParameters[] = {
    {"SYS001", "1"},    // date style: year-month-day
    {"SYS002", "/"},    // date separator
    {"SYS003", "RMB"},  // company currency
    {"SYS024", "0"},    // no optional field groups switched off
    {"SYS053", "1"},    // bar-code, customer, supplier and cost codes are taken as typed
    {"SYS054", "1"},        {"SYS055", "1"}, {"SYS056", "1"}, {"SYS060", "N"},  // no default voucher formats
    {"SYS068", "2"},                                                            // decimals of amounts
    {"SYS088", "Y"},         // all fifteen classification kinds
    {"SYS150", "N"},         // query by example on the table's own fields
    {"SYS151", "1000"},      // row limit of a query
    {"SYS174", "N"},         // voucher formats from ADMMQ
    {"QVR002", "演示公司"},  // caption suffix
};

constexpr std::string_view kPhrases[] = {"长期合作伙伴", "暂停交易", "待审核", "重点客户"};

}  // namespace

void SeedDemoSystem(Database& system) {
    const Variant company = WideTextOf(kDemoCompany);
    ExecuteWrite(system, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME, NAME) VALUES (?, ?, ?)",
                 {company, WideTextOf(kDemoDatabase), WideTextOf("演示公司")});
    ExecuteWrite(system,
                 "INSERT INTO USER_GROUPS (GROUP_ID, NAME, PARENT_GROUP) VALUES (?, ?, NULL), (?, ?, ?)",
                 {u"ADMIN", WideTextOf("系统管理组"), u"SALES", WideTextOf("业务组"), u"ADMIN"});
    ExecuteWrite(system,
                 "INSERT INTO PROGRAMS (PROGRAM_ID, MAX_RECORD, M11_TABLE, M11_KEY, M11_SELECT) VALUES (?, "
                 "100, ?, ?, ?)",
                 {WideTextOf(kDemoProgram), u"CMSMR", u"MR001,MR002",
                  u"SELECT CMSMR.MR001, CMSMR.MR002, CMSMR.MR003, CMSMR.MR004, CMSMR.MR005 FROM CMSMR"});
    for (const DemoUser& user : kUsers) {
        AddUser(system, user.code, user.name, user.group);
        ExecuteWrite(
            system,
            "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA, EX_POWER) VALUES (?, ?, ?, '')",
            {WideTextOf(user.code), WideTextOf(kDemoProgram), WideTextOf(user.powerData)});
        // The demo users work in the demo company over the network too, once demo-init gave them
        // their passwords.
        GrantCompany(system, user.code, kDemoCompany);
    }
    for (const auto& [name, value] : kParameters)
        ExecuteWrite(system, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES (?, ?, ?)",
                     {company, WideTextOf(name), WideTextOf(value)});
    int seq = 0;
    for (const std::string_view phrase : kPhrases)
        ExecuteWrite(system, "INSERT INTO PHRASES (COMPANY_ID, USER_ID, SEQ, PHRASE) VALUES (?, '', ?, ?)",
                     {company, ++seq, WideTextOf(phrase)});
}

}  // namespace server
