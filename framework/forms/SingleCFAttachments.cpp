// Attachments the server keeps per record (ATTACH, keyed by program, company and the record's key
// values joined with "||"): which records have any, the attachment window, and the clean-up when a
// record is deleted. Every value enters the SQL as a quoted text with its quotes doubled, so a key
// holding a quote removes that record's attachments and no others.
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StringList.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::Variant;

// The attachment window lives outside this system.
constexpr std::string_view kAttachmentWindow = "VuraviR.Class1";

}  // namespace

std::string TfrmSingle::AttachmentKeyText() const {
    const TdmSingle* module = SingleModule();
    std::string text;
    std::string names = module ? module->KeyFields() : std::string();
    bool first = true;
    while (!names.empty()) {
        const std::string name = platform::Trim(PopToken(names, ","));
        if (name.empty()) continue;
        text += (first ? "" : "||") + module->cdsMain->FieldByName(name)->AsString();
        first = false;
    }
    return text;
}

void TfrmSingle::LoadAttachmentKeys() {
    platform::TStringList& keys = AttachmentKeys();
    keys.Clear();
    const Variant rows = Broker->CallService(
        "SimpleSql", Variant::ArrayOf({" SELECT DISTINCT KeyValues FROM ATTACH WHERE Parent = " +
                                           QuotedSqlText(Broker->ProgramID) +
                                           " AND CompanyID = " + QuotedSqlText(Broker->CompanyID),
                                       "KeyValues", Broker->CompanyDB, "N"}));
    if (!rows.IsArray()) return;
    for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
        const Variant& row = rows.GetElement({i});
        if (row.IsArray() && row.HighBound() >= row.LowBound())
            keys.Add(row.GetElement({row.LowBound()}).ToStr());
    }
    if (keys.Count() > 0) keys.SetSorted(true);
}

bool TfrmSingle::HasAttachment() {
    int index = 0;
    const platform::TStringList& keys = AttachmentKeys();
    return keys.Sorted() ? keys.Find(AttachmentKeyText(), index) : keys.IndexOf(AttachmentKeyText()) >= 0;
}

void TfrmSingle::OpenAttachments() {
    if (!AttachmentsEnabled || EditState == esInsert || (EditState != esEdit && !miLast->Enabled())) return;
    if (!platform::IsProgIdRegistered(kAttachmentWindow)) {
        ShowHostMessage(
            DesignToScreen("附件窗口 ("_gb + std::string(kAttachmentWindow) + ") 没有安装, 无法打开附件!"_gb),
            platform::mtError, {platform::mbOK});
        return;
    }
    std::string program;
    GetProgramCode(program);
    const TdmSingle* module = SingleModule();
    const std::string keyFields =
        platform::StringReplaceAll(platform::Trim(module ? module->KeyFields() : std::string()), ",", "||");
    const Variant window = platform::CreateOleObject(kAttachmentWindow);
    platform::OleCall(window, "Init",
                      {Variant::ArrayOf({Broker->CompanyID, Broker->UserID, program, AttachmentKeyText(),
                                         keyFields, "1"})});
    platform::OleSet(window, "ParentHandle", Variant(static_cast<int64_t>(Handle())));
    platform::OleCall(window, "ShowModal");
}

bool TfrmSingle::DoDelete(bool confirm) {
    const std::string key = SingleModule() ? AttachmentKeyText() : std::string();
    const bool deleted = TfrmBase::DoDelete(confirm);
    if (!deleted) return false;
    try {
        Broker->CallService(
            "TransactionSQL",
            Variant::ArrayOf(
                {Variant::ArrayOf({" DELETE FROM ATTACH  WHERE Parent = " + QuotedSqlText(Broker->ProgramID) +
                                   "        AND CompanyID = " + QuotedSqlText(Broker->CompanyID) +
                                   "        AND KeyValues = " + QuotedSqlText(key) + " "}),
                 ""}));
    } catch (const std::exception&) {
        // A record without attachments, or a server that keeps none, is no failure of the delete.
    }
    platform::TStringList& keys = AttachmentKeys();
    if (const int index = keys.IndexOf(key); index >= 0) keys.Delete(index);
    if (TdmSingle* module = SingleModule()) RecordChanged(module->cdsMain);
    return deleted;
}

}  // namespace framework
