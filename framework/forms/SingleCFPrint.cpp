// Printing from the single-table window: the print and preview commands (DoPrint is the job's) and
// the voucher-format menus, with the workstation's default format per voucher kind in UserDef.ini.
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/kernel/UserDefIni.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"

namespace framework {
namespace {

using namespace platform::literals;
using platform::TMenuItem;
using platform::Variant;

// What a lookup of the settings file gives when the kind has no default.
constexpr const char* kNoDefault = "<New>";

}  // namespace

// ---- print and preview

void TfrmSingle::miPrintClick(platform::TObject*) {
    // PrintResultList reads PreviewMode, so clearing it makes that path print, or write a PDF,
    // instead of opening a preview.
    PreviewMode = false;
    DoPrint();
}

void TfrmSingle::miPreviewClick(platform::TObject*) {
    PreviewMode = true;
    // Back to printing also when the job's print fails.
    struct EndPreview {
        bool& previewMode;
        // The guard's destructor runs on a normal return and when DoPrint throws, so PreviewMode
        // never stays set after the call.
        ~EndPreview() { previewMode = false; }
    } endPreview{PreviewMode};
    DoPrint();
}

// ---- voucher formats

void TfrmSingle::GetVoucherKey(std::string& key) {
    // Clearing the key first means the caller gets an empty key when there is no module, no active
    // dataset or no such field.
    key.clear();
    TdmSingle* module = SingleModule();
    platform::TwwClientDataSet* main = MainDataSet();
    if (!module || !main || !main->Active()) return;
    // Uses VoucherKeyField when set; otherwise uses the trimmed token at position 1 of the key
    // field list.
    const std::string name =
        VoucherKeyField.empty() ? platform::Trim(GetToken(module->KeyFields(), ",", 1)) : VoucherKeyField;
    if (const platform::TField* field = main->FindField(name)) key = field->AsString();
}

void TfrmSingle::FillVoucherFormats(TMenuItem* menu, bool refresh) {
    if (!menu) return;
    // The menu is queried again only when asked to or when it is empty; otherwise only its
    // checkmark is brought up to date.
    if (refresh || menu->Count() == 0) {
        menu->Clear();
        // The key comes from the program's registration; quoted all the same.
        const std::string sql = "select NT001,NT002 from WARRANT where UPPER(NT001) like " +
                                QuotedSqlText("%" + platform::AnsiUpperCase(VoucherFormatKey) + "%") +
                                " order by NT002";
        const Variant rows = Broker->CallService("SimpleSql", Variant::ArrayOf({sql, "NT002"}));
        if (rows.IsArray()) {
            for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
                const Variant& row = rows.GetElement({i});
                // A row may come as an array or as a single value; for an array, its first element
                // gives the format name.
                const Variant name = row.IsArray() ? row.GetElement({row.LowBound()}) : row;
                auto* item = new TMenuItem(this);
                // Named after their menu, so scripts reach them: miVoucherFormats1, ...
                item->SetName(menu->Name() + std::to_string(menu->Count() + 1));
                item->SetCaption(DesignToScreen(name.ToStr()));
                item->SetRadioItem(true);
                item->OnClick = platform::MakeMethod(this, "MenuItemVoucherFormatClick",
                                                     &TfrmSingle::MenuItemVoucherFormatClick);
                menu->Add(item);
            }
        }
        // When the query gives no rows or no array, a disabled placeholder fills the menu. The
        // menu is then no longer empty, so later calls without refresh do not query again.
        if (menu->Count() == 0) {
            auto* none = new TMenuItem(this);
            none->SetName(menu->Name() + "None");
            std::string caption;
            GetLangText("TfrmSingle", "sNoVoucherFormat", caption, true, "<无格式>"_gb);
            none->SetCaption(caption);
            none->SetRadioItem(true);
            none->SetEnabled(false);
            menu->Add(none);
        }
    }
    std::string kind;
    GetVoucherKey(kind);
    const std::string current = TUserDefIni().GetDefaultFormat(VoucherFormatKey, kind);
    // When no default is stored, every item is unchecked. When the stored name matches no caption,
    // the checks stay as they were.
    if (current == kNoDefault) {
        for (int i = 0; i < menu->Count(); ++i) menu->Items(i)->SetChecked(false);
    } else if (TMenuItem* item = menu->Find(current)) {
        item->SetChecked(true);
    }
}

void TfrmSingle::MenuItem1Click(platform::TObject*) {
    FillVoucherFormats(miVoucherFormats, false);
}

void TfrmSingle::popPrintPopup(platform::TObject*) {
    FillVoucherFormats(miVoucherFormatsPrint, false);
}

void TfrmSingle::MenuItemVoucherFormatClick(platform::TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item) return;
    std::string question;
    if (item->Checked())
        GetLangText("TfrmSingle", "sCancelDefaultFormat", question, true, "是否要取消本机默认格式?"_gb);
    else
        GetLangText("TfrmSingle", "sSetDefaultFormat", question, true, "将格式[%s]设为本机默认格式?"_gb);
    question = platform::StringReplaceAll(question, "%s", item->Caption());
    // Any answer other than OK leaves both the menu and the settings file untouched.
    if (Broker->ShowMsg("W", "100079", {Variant(question)}) != platform::mrOk) return;

    // The item is toggled first, so its Checked state chooses between writing and clearing the
    // default.
    item->SetChecked(!item->Checked());
    std::string kind;
    GetVoucherKey(kind);
    const std::string formatKey = platform::AnsiUpperCase(VoucherFormatKey);
    try {
        TUserDefIni settings;
        if (item->Checked())
            settings.SetDefaultFormat(formatKey, kind, item->Caption());
        else
            settings.ClearDefaultFormat(formatKey, kind);
    } catch (const std::exception&) {
        // If writing the settings fails, the toggle is undone so the menu matches what the file
        // still holds.
        item->SetChecked(!item->Checked());
        std::string text;
        GetLangText("TfrmSingle", "sUpdError", text, true, "更新失败!"_gb);
        Broker->ShowMsg("E", "000032", {Variant(text)});
    }
}

}  // namespace framework
