/*
 * Holds the demo message catalogue as a static table and writes it into the system database's
 * MESSAGES table. SeedDemoMessages prepares one INSERT and runs it three times per entry: the
 * Simplified text under kLanguageGb, its TraditionalText conversion under kLanguageBig5 and the
 * English text under kLanguageEnglish. Each kind and code pair therefore yields three rows.
 */
#include "server/demo/DemoMessages.h"

#include "server/demo/TraditionalText.h"
#include "server/schema/SystemSchema.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {

// The static vector is built on the first call only, so the returned reference stays valid for the
// rest of the program. The same code can appear under several kinds: "000001" appears under W, C
// and D. Only the kind and code together tell entries apart.
const std::vector<DemoMessage>& DemoMessages() {
    static const std::vector<DemoMessage> messages = {
        // Installation checks of the client configuration.
        {"E", "000015", "找不到系统的注册信息，请重新安装客户端!",
         "The installation is not registered; reinstall the client!"},
        {"E", "000016", "没有设定应用服务器的地址!", "No application server address is configured!"},
        // Records: asking before leaving or discarding unsaved work, deleting, saving.
        {"W", "000001", "查询失败!", "The query failed!"},
        {"C", "000001", "确定要删除此笔资料吗?", "Delete this record?"},
        {"D", "000001", "新增的资料尚未保存，是否保存?", "The new record is not saved yet. Save it?"},
        {"C", "000002", "修改的资料尚未保存，确定放弃修改吗?",
         "The changes are not saved yet. Discard them?"},
        {"D", "000002", "修改的资料尚未保存，是否保存?", "The changes are not saved yet. Save them?"},
        {"C", "000004", "新增的资料尚未保存，确定放弃新增吗?",
         "The new record is not saved yet. Discard it?"},
        {"E", "000007", "删除失败!", "The record could not be deleted!"},
        {"E", "000008", "保存失败!", "The record could not be saved!"},
        // Entered values.
        {"E", "000002", "%s 已存在，不可重复!", "%s exists already; it cannot be entered twice!"},
        {"W", "000005", "%s 已存在，是否继续?", "%s exists already. Go on?"},
        {"E", "000003", "%s 不可空白!", "%s must not be empty!"},
        {"E", "000005", "日期错误!", "The date is not valid!"},
        {"E", "100002", "月份错误!", "The month is not valid!"},
        {"E", "100187", "时间错误!", "The time is not valid!"},
        {"E", "200820", "年月错误，年份须在 1753 至 9999 之间!",
         "The year and month are not valid; the year lies between 1753 and 9999!"},
        {"E", "100280", "%s 超过上限 %s!", "%s is above its upper limit %s!"},
        {"E", "100288", "%s 低于下限 %s!", "%s is below its lower limit %s!"},
        {"E", "000033", "取流水号失败!", "No serial number could be taken!"},
        // Rights and start-up.
        {"E", "000004", "您没有执行此作业的权限!%s", "You have no rights for this job!%s"},
        {"E", "000038", "作业的启动参数错误!%s", "The job was started with wrong parameters!%s"},
        {"E", "200570", "您没有这些资料的基础资料权限!", "These records are outside your base-data rights!"},
        {"E", "200571",
         "以下资料不在您的基础资料权限内:", "These records are outside your base-data rights:"},
        // Composed texts: the caller passes the whole text.
        {"*", "000032", "%s", "%s"},
        {"W", "100079", "%s", "%s"},
    };
    return messages;
}

void SeedDemoMessages(Database& system) {
    // Prepared once outside the loop and reused for every row. With the 26 entries above, that is
    // 78 inserts.
    const auto insert =
        system.Prepare("INSERT INTO MESSAGES (KIND, CODE, LANGUAGE, TEXT) VALUES (?, ?, ?, ?)");
    for (const DemoMessage& message : DemoMessages()) {
        // Only the Simplified and English texts are stored in the table; the BIG5 text is derived
        // from the Simplified one on each call.
        const std::pair<std::string_view, std::string> texts[] = {
            {kLanguageGb, std::string(message.simplified)},
            {kLanguageBig5, TraditionalText(message.simplified)},
            {kLanguageEnglish, std::string(message.english)},
        };
        for (const auto& [language, text] : texts) {
            BindAll(*insert, {WideTextOf(message.kind), WideTextOf(message.code), WideTextOf(language),
                              WideTextOf(text)});
            insert->Step();
            // Reset returns the statement to its start, so the next BindAll and Step insert
            // another row instead of continuing the finished one.
            insert->Reset();
        }
    }
}

}  // namespace server
