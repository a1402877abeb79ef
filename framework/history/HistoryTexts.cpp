/*
 * Keeps the history window's texts in one table of id, language-file key and UTF-8 design text,
 * and looks a text up for a form: the key is read from the form's language file under TfrmHistory,
 * with the design text as the default when the file has none.
 */
#include "framework/history/HistoryTexts.h"

#include "framework/forms/QVForm.h"
#include "platform/core/DesignText.h"

namespace framework {

const std::vector<THistoryTextEntry>& HistoryTexts() {
    // One entry for each THistoryText, in the enum's order: HistoryText indexes this table by the
    // enum's value, so an entry added or moved out of step gives another id's text.
    static const std::vector<THistoryTextEntry> texts = {
        {THistoryText::Caption, "sCaption", "记录历史"},
        {THistoryText::NoRecord, "sNoRecord", "没有当前记录：删除的记录在“已删除记录”页。"},
        {THistoryText::Time, "sTime", "时间"},
        {THistoryText::User, "sUser", "用户"},
        {THistoryText::Action, "sAction", "动作"},
        {THistoryText::Changes, "sChanges", "变更栏位"},
        {THistoryText::Field, "sField", "栏位"},
        {THistoryText::OldValue, "sOldValue", "原值"},
        {THistoryText::NewValue, "sNewValue", "新值"},
        {THistoryText::Key, "sKey", "键值"},
        {THistoryText::Name, "sName", "名称"},
        {THistoryText::DeletedBy, "sDeletedBy", "删除者"},
        {THistoryText::DeletedAt, "sDeletedAt", "删除时间"},
        {THistoryText::LastValue, "sLastValue", "删除前的值"},
        {THistoryText::Added, "sAdded", "新增"},
        {THistoryText::Changed, "sChanged", "更改"},
        {THistoryText::Deleted, "sDeleted", "删除"},
        {THistoryText::KeyTaken, "sKeyTaken", "键值 %s 已被新的记录使用，不能恢复删除。"},
        {THistoryText::Restored, "sRestored", "已将 %s 的版本填入 %d 个栏位，请检查后保存。"},
        {THistoryText::NotFilled, "sNotFilled", "未能填入：%s"},
        {THistoryText::Undeleted, "sUndeleted", "已填入 %s 删除前的值，请检查后保存。"},
    };
    return texts;
}

std::string HistoryText(const TQVForm& form, THistoryText id) {
    // Found by position rather than by searching the id field, which is why the table's order
    // matters.
    const THistoryTextEntry& entry = HistoryTexts()[static_cast<size_t>(id)];
    std::string text;
    form.GetLangText("TfrmHistory", entry.key, text, true, platform::DesignText(entry.designText));
    return text;
}

}  // namespace framework
