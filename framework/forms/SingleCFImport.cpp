// The XML import of run mode 11: the shell hands the window a document of whole records, and each
// is added and saved as a person would type and save it.
//
//   <dataimport headfields="MR001|MR002|MR003" bodyfields="">
//     <record><head><row MR001="8" MR002="EXP" MR003="展会"/></head><body/></record>
//   </dataimport>
//
// A record that cannot be saved stops the import: it is dropped, the user is told which record
// stopped it and why, the records before it stay saved and the window stays open on them.
#include "framework/data/Brokers.h"
#include "framework/data/FieldText.h"
#include "framework/data/SingleCD.h"
#include "framework/data/XmlDocuments.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

#include <stdexcept>
#include <vector>

namespace framework {
namespace {

using namespace platform::literals;

// Why a record could not be imported; the save's own messages have been shown already when empty.
class ImportStop : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::vector<std::string> FieldNames(const std::string& names) {
    std::vector<std::string> fields;
    const int count = names.empty() ? 0 : CountFields(names, '|');
    for (int i = 1; i <= count; ++i)
        if (std::string name = GetToken(names, "|", i); !name.empty()) fields.push_back(std::move(name));
    return fields;
}

// Each named attribute of `row` into the field of that name.
void FillFields(platform::TDataSet& dataSet, const platform::XmlNode& row,
                const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::optional<std::string> value = row ? row.GetAttribute(name) : std::nullopt;
        if (!value) throw ImportStop("缺少栏位 "_gb + name);
        SetFieldText(dataSet.FieldByName(name), *value, true);
    }
}

}  // namespace

void TfrmSingle::ImportXml(const std::string& text) {
    if (text.empty()) {
        CloseAfterShow = false;
        return;
    }
    CloseAfterShow = true;
    KeepOnAdd = false;
    const platform::XmlDocument document = LoadXmlDocument(text);
    const platform::XmlNode import = document.SelectSingleNode("//dataimport");
    if (!import) {
        // Nothing was imported: the window stays for the user to see that.
        CloseAfterShow = false;
        ShowHostMessage(
            DesignToScreen("XML导入文件格式错误"_gb + (document.ParseErrorReason().empty()
                                                           ? std::string()
                                                           : "\r\n" + document.ParseErrorReason())),
            platform::mtError, {platform::mbOK});
        return;
    }
    const std::vector<std::string> headFields = FieldNames(import.GetAttribute("headfields").value_or(""));
    const std::vector<std::string> bodyFields = FieldNames(import.GetAttribute("bodyfields").value_or(""));
    int number = 0;
    for (const platform::XmlNode& record : document.SelectNodes("//dataimport/*")) {
        ++number;
        try {
            ImportRecord(record, headFields, bodyFields);
        } catch (const platform::EAbort&) {
            StopImport(number, "");
            return;
        } catch (const ImportStop& stop) {
            StopImport(number, stop.what());
            return;
        } catch (const platform::Exception& error) {
            StopImport(number, error.Message());
            return;
        }
    }
}

void TfrmSingle::ImportRecord(const platform::XmlNode& record, const std::vector<std::string>& headFields,
                              const std::vector<std::string>& bodyFields) {
    TdmSingle* module = SingleModule();
    if (!module || !DoAdd(true)) throw ImportStop("无法新增资料"_gb);
    FillFields(*module->cdsMain, record.SelectSingleNode("head/row"), headFields);
    const platform::XmlNodeList rows = record.SelectNodes("body/*");
    if (!rows.empty()) {
        // The detail rows go into the data module's cdsBody1; this window has none to take them.
        auto* body = dynamic_cast<platform::TDataSet*>(module->FindComponent("cdsBody1"));
        if (!body) throw ImportStop("本作业没有单身资料"_gb);
        for (const platform::XmlNode& row : rows) {
            body->Append();
            FillFields(*body, row, bodyFields);
            body->Post();
        }
    }
    if (!DoSave()) throw ImportStop("");
}

void TfrmSingle::StopImport(int number, const std::string& reason) {
    // The record that stopped the import is not kept half typed.
    if (EditState != esBrowse) DoCancel(false);
    CloseAfterShow = false;
    std::string text = "XML导入在第 "_gb + std::to_string(number) + " 笔资料停止，之前的 "_gb +
                       std::to_string(number - 1) + " 笔已保存。"_gb;
    if (!reason.empty()) text += "\r\n" + reason;
    ShowHostMessage(DesignToScreen(text), platform::mtError, {platform::mbOK});
}

}  // namespace framework
