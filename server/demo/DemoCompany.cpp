/*
 * Writes the demo company's rows. Fixed rows go in for the program, currencies, voucher formats,
 * colour document and job link, then one row per DemoClassifications entry goes through a single
 * prepared statement. Every text passes through WideTextOf before binding, and the same company,
 * administrator and creation stamp mark each classification row. SeedDemoCompany opens no
 * transaction of its own, so it must run inside the caller's.
 */
#include "server/demo/DemoCompany.h"

#include "server/demo/DemoData.h"
#include "server/demo/TraditionalText.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

constexpr std::string_view kProgramName = "交易对象分类录入作业";
// Bound as CREATE_DATE of the program row and of every classification row.
constexpr std::string_view kCreated = "20240105093000000";

// Rows of the regions are tinted; a remark about suspended trade shows in red with a hint.
constexpr std::string_view kColorDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<colormanager><head>"
    "<component name=\"gdHead\" enable=\"Y\">"
    "<condition value=\"MR005 LIKE '%暂停%'\" colorx=\"255\" bkcolor=\"\" msg=\"暂停交易\"/>"
    "<condition value=\"MR001 = '3'\" colorx=\"\" bkcolor=\"15794160\" msg=\"地区\"/>"
    "</component>"
    "<component name=\"edMR005\" enable=\"Y\">"
    "<condition value=\"MR005 LIKE '%暂停%'\" colorx=\"255\" bkcolor=\"\" msg=\"暂停交易\"/>"
    "</component>"
    "</head></colormanager>";

}  // namespace

const std::vector<DemoClassification>& DemoClassifications() {
    // A function-local static is built once, on the first call, even when callers run
    // concurrently. The string_views point at literals, so they stay valid for the whole run. Each
    // kind holds two to four codes.
    static const std::vector<DemoClassification> rows = {
        {"1", "DIR", "直销", "直接销售"},
        {"1", "DLR", "经销商", "授权经销商"},
        {"1", "ECM", "电商平台", "网络电商平台"},
        {"2", "MFR", "生产厂商", "生产制造厂商"},
        {"2", "TRD", "贸易商", "进出口贸易商"},
        {"2", "RTL", "零售商", "零售连锁商店"},
        {"3", "HB", "华北", "华北地区"},
        {"3", "HD", "华东", "华东地区"},
        {"3", "HN", "华南", "华南地区"},
        {"3", "XN", "西南", "西南地区"},
        {"4", "CN", "中国", "中华人民共和国"},
        {"4", "JP", "日本", "日本国"},
        {"4", "US", "美国", "美利坚合众国"},
        {"4", "DE", "德国", "德意志联邦共和国"},
        {"5", "JH", "京沪线", "北京至上海"},
        {"5", "JG", "京广线", "北京至广州"},
        {"5", "HK", "沪昆线", "上海至昆明"},
        {"6", "GOV", "政府机关", "政府机关及事业单位"},
        {"6", "EDU", "学校", "学校及培训机构"},
        {"7", "L1", "一级提成", "一级业务提成"},
        {"7", "L2", "二级提成", "二级业务提成"},
        {"8", "EXH", "展会", "行业展览会"},
        {"8", "PRM", "促销", "门店促销活动"},
        {"9", "RAW", "原材料", "原材料供应商"},
        {"9", "PKG", "包装材料", "包装材料供应商"},
        {"9", "OEM", "外协加工", "外协加工厂商"},
        {"A", "REF", "老客户介绍", "老客户介绍"},
        {"A", "WEB", "网络推广", "网络推广获得"},
        {"A", "FAIR", "展会获得", "展会获得的客户"},
        {"B", "ELE", "电子", "电子电器行业"},
        {"B", "MCH", "机械", "机械制造行业"},
        {"B", "TEX", "纺织", "纺织服装行业"},
        {"B", "FOD", "食品", "食品饮料行业"},
        {"C", "NEW", "新品发布", "新产品发布会"},
        {"C", "HOL", "节日促销", "节假日促销活动"},
        {"D", "TEL", "电话拜访", "电话拜访客户"},
        {"D", "VIS", "上门拜访", "上门拜访客户"},
        {"E", "QLT", "质量问题", "产品质量问题"},
        {"E", "DLY", "交期延误", "交货期延误"},
        {"F", "RTN", "退货", "退货处理"},
        {"F", "EXC", "换货", "换货处理"},
        {"F", "ALW", "折让", "价格折让"},
    };
    return rows;
}

void SeedDemoCompany(Database& company) {
    // The placeholders take, in order: the program id for MB001 and MB003, its name, an English
    // title, the name in traditional text, a short name, the company, the administrator and the
    // creation stamp.
    ExecuteWrite(
        company,
        "INSERT INTO ADMMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007, MB009, MB011, MB012, MB013, "
        "COMPANY, CREATOR, CREATE_DATE, FLAG) "
        "VALUES (?, ?, ?, 'CMS', '1', '880729-0.00.01', 'PTCI08C.so', 'N', ?, ?, ?, ?, ?, ?, 1)",
        {WideTextOf(kDemoProgram), WideTextOf(kProgramName), WideTextOf(kDemoProgram),
         u"Trading Partner Classification Entry", WideTextOf(TraditionalText(kProgramName)),
         WideTextOf("交易对象分类"), WideTextOf(kDemoCompany), WideTextOf(kDemoAdministrator),
         WideTextOf(kCreated)});
    // Both currencies get the same four numeric settings.
    ExecuteWrite(company,
                 "INSERT INTO CMSMF (MF001, MF002, MF003, MF004, MF005, MF006) "
                 "VALUES ('RMB', ?, 4, 2, 4, 2), ('USD', ?, 4, 2, 4, 2)",
                 {WideTextOf("人民币"), WideTextOf("美元")});
    // Two voucher formats of the program, so its print menus offer a workstation default.
    ExecuteWrite(
        company, "INSERT INTO WARRANT (NT001, NT002) VALUES (?, ?), (?, ?)",
        {WideTextOf(kDemoProgram), WideTextOf("标准格式"), WideTextOf(kDemoProgram), WideTextOf("简要格式")});
    // The colour document's conditions refer to MR001 and MR005 of CMSMR. Rows of kind 3 get a
    // background colour, and a remark that matches the LIKE pattern gets a text colour and a
    // message in both components.
    ExecuteWrite(company, "INSERT INTO ADMNH (NH001, NH002, NH003) VALUES (?, ?, ?)",
                 {WideTextOf(kDemoProgram), WideTextOf("交易对象分类的颜色"), WideTextOf(kColorDocument)});
    // The kind of a code links to the same job showing every code of that kind.
    ExecuteWrite(company,
                 "INSERT INTO ADMMR (MR001, MR002, MR003, MR004, MR005, MR006, MR007, MR008, MR009, MR010, "
                 "MR011) VALUES (?, ?, '', 'MR001', 'MR001', ?, 'MR001', 'MR001', '', '', 1)",
                 {WideTextOf(kDemoProgram), WideTextOf(kDemoProgram), WideTextOf(kDemoProgram)});

    // Prepared once and reused: for each row the values are bound, the statement is stepped, then
    // reset before the next row.
    const auto insert = company.Prepare(
        "INSERT INTO CMSMR (MR001, MR002, MR003, MR004, MR005, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, "
        "FLAG) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 'ADMIN', ?, 1)");
    for (const DemoClassification& row : DemoClassifications()) {
        // One code whose trade is suspended shows the colour rules at work.
        const std::string_view remark = row.code == "TRD" ? "暂停交易，待审核" : "";
        // Only the TRD row carries a remark; every other row binds an empty one, which matches
        // neither condition on MR005.
        BindAll(*insert, {WideTextOf(row.kind), WideTextOf(row.code), WideTextOf(row.shortName),
                          WideTextOf(row.fullName), WideTextOf(remark), WideTextOf(kDemoCompany),
                          WideTextOf(kDemoAdministrator), WideTextOf(kCreated)});
        insert->Step();
        insert->Reset();
    }
}

}  // namespace server
