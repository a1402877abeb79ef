/*
 * Builds the Refusal for each way an apply entry can be refused. Each one pairs a RefusalCode with
 * a UTF-8 user message that embeds the column, size or reason passed in. Only KeyViolation and
 * RecordChanged carry the server's current row; the others leave it Empty.
 */
#include "server/module/Refusals.h"

#include "server/storage/Utf8Text.h"

namespace server {

Refusal KeyViolation(platform::Variant current) {
    return {kKeyViolation, "键值重复：已有相同键值的资料", std::move(current)};
}

Refusal RecordNotFound() {
    return {kRecordNotFound, "资料不存在：可能已被其他用户删除", {}};
}

Refusal RecordChanged(platform::Variant current) {
    return {kRecordChanged, "资料已被其他用户修改，请重新查询后再保存", std::move(current)};
}

Refusal RequiredMissing(std::string_view column) {
    return {kRequiredMissing, "栏位 " + std::string(column) + " 不可空白", {}};
}

Refusal NestedNotSupported() {
    return {kNestedNotSupported, "此资料不接受明细资料的更改", {}};
}

Refusal ValueTooLong(std::string_view column, int size) {
    return {
        kValueTooLong, "栏位 " + std::string(column) + " 的内容超过 " + std::to_string(size) + " 个字节", {}};
}

Refusal InvalidValue(std::string_view column, std::string_view why) {
    return {kInvalidValue, "栏位 " + std::string(column) + " 的值不正确：" + std::string(why), {}};
}

Refusal NoRight(std::string_view change) {
    return {kNoRight, "您没有" + std::string(change) + "此资料的权限", {}};
}

Refusal RefusedByDatabase(std::string_view reason) {
    return {kRefusedByDatabase, "数据库拒绝了此更改：" + std::string(reason), {}};
}

Refusal ServerKept(std::string_view column) {
    return {kServerKept, "栏位 " + std::string(column) + " 由系统维护，不可更改", {}};
}

// Packs the refusal as [[entry], message, context, code, previousCode, current row], with both
// texts turned into wide strings. The current row goes out Empty for refusals built without one.
platform::Variant ErrorEntry(int entry, const Refusal& refusal, std::string_view context, int previousCode) {
    return platform::Variant::ArrayOf({platform::Variant::ArrayOf({entry}), WideTextOf(refusal.message),
                                       WideTextOf(context), refusal.code, previousCode, refusal.current});
}

}  // namespace server
