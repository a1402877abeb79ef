/*
 * Writes the demo showcase in two transactions, one per database. The first puts the
 * administrator's colour-management setting and the PTCI08 form layout into the system database.
 * The second puts the user-defined field definitions into the demo company database. The system
 * transaction is committed before the company database is opened, so a failure in the company part
 * leaves the system rows already committed.
 */
#include "server/demo/DemoShowcase.h"

#include "server/demo/DemoData.h"
#include "server/services/UserSettings.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

// Stored whole as FORM_LAYOUTS.DOCUMENT for kDemoProgram. It gives component edMR003 and grid
// field MR003 a new DisplayLabel, and gives edMR005 the parent Tail at Top 4.
constexpr std::string_view kLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\"><Components>"
    "<Component ID=\"edMR003\"><DisplayLabel>名称</DisplayLabel></Component>"
    "<Component ID=\"edMR005\"><Parent>Tail</Parent><Top>4</Top></Component>"
    "</Components>"
    "<gdHead><Field ID=\"MR003\"><DisplayLabel>名称</DisplayLabel></Field></gdHead>"
    "</MT_User>";

void SeedUserFields(Database& company) {
    ExecuteWrite(company, "INSERT INTO ADMTK (TK001, TK002, TK003) VALUES (?, ?, 'Y')",
                 {WideTextOf(kDemoProgram), WideTextOf("交易对象分类的自定义栏位")});
    // Line, order, target, sources, value query: a new code waits for review; the number of codes
    // sharing its short name follows every change of that name.
    ExecuteWrite(company,
                 "INSERT INTO ADMTL (TL001, TL002, TL003, TL005, TL006, TL010, TL011, TL012, TL013) VALUES "
                 "(?, '0001', ?, 'Z01', 'UDF01', 'Y', 1, '', ?), "
                 "(?, '0002', ?, 'Z01', 'UDF51', 'Y', 2, 'CMSMR.MR003]', 'SAMENAME')",
                 {WideTextOf(kDemoProgram), WideTextOf(kDemoProgram), WideTextOf("=待审核"),
                  WideTextOf(kDemoProgram), WideTextOf(kDemoProgram)});
    ExecuteWrite(company, "INSERT INTO ADMTQ (TQ001, TQ002, TQ003) VALUES ('SAMENAME', ?, ?)",
                 {WideTextOf("同简称的编号数"), WideTextOf("SELECT COUNT(*) FROM CMSMR WHERE MR003 = ?")});
    // Labels the two target columns UDF01 and UDF51 of CMSMR that ADMTL writes.
    ExecuteWrite(company,
                 "INSERT INTO ADMMD (MD001, MD002, MD003, MD004) VALUES "
                 "('CMSMR', 'UDF01', ?, 'Review'), ('CMSMR', 'UDF51', ?, 'Same names')",
                 {WideTextOf("审核状态"), WideTextOf("同名数")});
}

}  // namespace

void SeedDemoShowcase(Backend& backend) {
    // The system database is opened and written before the company one.
    const auto system = backend.OpenSystem();
    TransactionGuard systemWrite(*system);
    // The administrator colours records for himself: the colour rules of the demo data show.
    ExecuteWrite(*system,
                 "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM, VALUE) "
                 "VALUES (?, ?, ?, 'InputSettings003', 'IsColorManage', 'True')",
                 {WideTextOf(kDemoCompany), WideTextOf(kDemoAdministrator), WideTextOf(kEveryProgram)});
    // The layout is keyed by company and program, so only PTCI08 in the demo company uses it.
    ExecuteWrite(*system, "INSERT INTO FORM_LAYOUTS (COMPANY_ID, PROGRAM_ID, DOCUMENT) VALUES (?, ?, ?)",
                 {WideTextOf(kDemoCompany), WideTextOf(kDemoProgram), WideTextOf(kLayout)});
    systemWrite.Commit();

    // kDemoDatabase names the company database that SeedDemoSystem registered as the demo
    // company's DB_NAME.
    const auto company = backend.OpenCompany(kDemoDatabase);
    TransactionGuard companyWrite(*company);
    SeedUserFields(*company);
    companyWrite.Commit();
}

}  // namespace server
