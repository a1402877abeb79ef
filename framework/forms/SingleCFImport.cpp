// The XML import of run mode 11: the shell hands the window a document of whole records, and each
// is added, checked and posted as a person would type and save it.
//
//   <dataimport headfields="MR001|MR002|MR003" bodyfields="">
//     <record><head><row MR001="8" MR002="EXP" MR003="展会"/></head><body/></record>
//   </dataimport>
//
// The records are applied in batches (kImportBatchRows), each batch one save: one transaction of the
// server, which checks every record of it as it checks a single save. A record that cannot be saved
// stops the import as if every record had been saved on its own: it is dropped, the user is told
// which record stopped it and why, the records before it stay saved and the window stays open on
// them.
#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/EventSuspension.h"
#include "framework/data/FieldText.h"
#include "framework/data/SingleCD.h"
#include "framework/data/XmlDocuments.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/LangMessage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/ReconcileError.h"
#include "platform/db/wwClientDataSet.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace framework {
namespace {

using namespace platform::literals;

// Why a record could not be imported; the save's own messages have been shown already when empty.
class ImportStop : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A record whose key a record of the batch holds already: saved after them, the server would find
// it stored. It is entered again once they are applied, to meet the key where a save would.
class ImportKeyPending : public std::exception {};

std::vector<std::string> ImportFieldNames(const std::string& names) {
    std::vector<std::string> fields;
    const int count = names.empty() ? 0 : CountFields(names, '|');
    for (int i = 1; i <= count; ++i)
        if (std::string name = GetToken(names, "|", i); !name.empty()) fields.push_back(std::move(name));
    return fields;
}

// The element children of `node` named `name` ("*": any), in order: an XPath step without its
// cost of a context per call.
platform::XmlNodeList ImportChildElements(const platform::XmlNode& node, std::string_view name) {
    platform::XmlNodeList children;
    for (platform::XmlNode child = node.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == platform::XmlNodeType::Element && (name == "*" || child.NodeName() == name))
            children.push_back(child);
    return children;
}

// A record's "head/row": the first row element of its head elements.
platform::XmlNode ImportHeadRow(const platform::XmlNode& record) {
    for (const platform::XmlNode& head : ImportChildElements(record, "head"))
        if (const platform::XmlNodeList rows = ImportChildElements(head, "row"); !rows.empty()) return rows.front();
    return {};
}

// A record's "body/*": the elements of its body elements.
platform::XmlNodeList ImportBodyRows(const platform::XmlNode& record) {
    platform::XmlNodeList rows;
    for (const platform::XmlNode& body : ImportChildElements(record, "body")) {
        platform::XmlNodeList more = ImportChildElements(body, "*");
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

// Each named attribute of `row` into the field of that name.
void FillImportFields(platform::TDataSet& dataSet, const platform::XmlNode& row,
                      const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::optional<std::string> value = row ? row.GetAttribute(name) : std::nullopt;
        if (!value) throw ImportStop("缺少栏位 "_gb + name);
        SetFieldText(dataSet.FieldByName(name), *value, true);
    }
}

}  // namespace

struct TfrmSingle::ImportBatch {
    ImportBatch(const TfrmSingle& form, TdmSingle& dataModule, std::size_t rowsPerBatch,
                const std::vector<std::string>& headFields)
        : module(dataModule), capacity(rowsPerBatch), keys(*dataModule.cdsMain, dataModule.KeyFields()) {
        for (const std::string& name : headFields)
            if (const platform::TField* field = module.cdsMain->FindField(name))
                if (std::vector<std::string> values = form.OfferedValues(*field); !values.empty())
                    offered.emplace_back(name, std::move(values));
        module.RowsPendingApply = &keys;
        platform::TwwClientDataSet& main = *module.cdsMain;
        savedReconcile = main.OnReconcileError;
        // The refused row's key names the record; the data module tells the user as for any save.
        main.OnReconcileError = [this](platform::TClientDataSet* dataSet, platform::EReconcileError* error,
                                       platform::TUpdateKind kind, platform::TReconcileAction& action) {
            if (const auto found = numberOfKey.find(keys.KeyOfCurrentRow()); found != numberOfKey.end())
                refused = std::min(refused, found->second);
            savedReconcile(dataSet, error, kind, action);
        };
    }
    ~ImportBatch() {
        module.RowsPendingApply = nullptr;
        module.cdsMain->OnReconcileError = savedReconcile;
    }
    ImportBatch(const ImportBatch&) = delete;
    ImportBatch& operator=(const ImportBatch&) = delete;

    bool Empty() const { return records.empty(); }
    /// Whether a record's head row gives a field with a list in the window a value the list lacks
    /// (the server refuses it).
    bool LacksOffered(const platform::XmlNode& row) const {
        for (const auto& [name, values] : offered) {
            const std::optional<std::string> value = row ? row.GetAttribute(name) : std::nullopt;
            if (value && std::find(values.begin(), values.end(), *value) == values.end()) return true;
        }
        return false;
    }
    bool Full() const { return records.size() >= capacity; }

    void Clear() {
        records.clear();
        keys.keys.clear();
        numberOfKey.clear();
    }

    TdmSingle& module;
    const std::size_t capacity;
    /// The head fields with a list in the window, and the values it offers.
    std::vector<std::pair<std::string, std::vector<std::string>>> offered;
    /// The posted records: their numbers in the document and where they are in cdsMain.
    struct Entry {
        int number;
        platform::TBookmark row;
    };
    std::vector<Entry> records;
    TdmRadical::PendingKeys keys;
    std::unordered_map<std::string, int> numberOfKey;
    /// The first record the server refused in the last apply; INT_MAX: none named.
    int refused = std::numeric_limits<int>::max();
    /// The record that stopped the import and why (empty: its messages were shown).
    std::optional<std::pair<int, std::string>> stop;
    platform::TReconcileErrorEvent savedReconcile;
};

void TfrmSingle::ImportXml(const std::string& text) {
    if (text.empty()) {
        CloseAfterShow = false;
        return;
    }
    CloseAfterShow = true;
    KeepOnAdd = false;
    const platform::XmlDocument document = LoadXmlDocument(text);
    const platform::XmlNode import = document.SelectSingleNode("//dataimport");
    TdmSingle* module = SingleModule();
    if (!import || !module) {
        // Nothing was imported: the window stays for the user to see that.
        CloseAfterShow = false;
        ShowHostMessage(
            DesignToScreen("XML导入文件格式错误"_gb + (document.ParseErrorReason().empty()
                                                           ? std::string()
                                                           : "\r\n" + document.ParseErrorReason())),
            platform::mtError, {platform::mbOK});
        return;
    }
    const std::vector<std::string> headFields = ImportFieldNames(import.GetAttribute("headfields").value_or(""));
    const std::vector<std::string> bodyFields = ImportFieldNames(import.GetAttribute("bodyfields").value_or(""));
    const platform::XmlNodeList records = document.SelectNodes("//dataimport/*");
    // Without the add right every save is refused: records go one by one, so that the first stops
    // the import before any other is entered.
    ImportBatch batch(*this, *module, CanAdd ? static_cast<std::size_t>(kImportBatchRows) : 1, headFields);
    ImportRecords(records, headFields, bodyFields, batch);
    if (batch.stop) StopImport(batch.stop->first, batch.stop->second);
}

void TfrmSingle::ImportRecords(const std::vector<platform::XmlNode>& records, const std::vector<std::string>& headFields,
                               const std::vector<std::string>& bodyFields, ImportBatch& batch) {
    // The window's views follow once the records are in, not each of them.
    const DisabledControls quietViews(*batch.module.cdsMain);
    const int total = static_cast<int>(records.size());
    ScopedProgress progress(this, GetLangMessage(dtClient, "TfrmImport", "sApplying", platform::DesignText("导入资料")),
                            total);
    int number = 0;
    const auto stopAt = [&](std::string reason) {
        if (SaveImportBatch(batch)) batch.stop = {number, std::move(reason)};
    };
    for (const platform::XmlNode& record : records) {
        ++number;
        // A value the server refuses is saved on its own, after the records before it: its refusal
        // then stops the import where a save of each record would.
        const platform::XmlNode head = ImportHeadRow(record);
        const bool alone = batch.LacksOffered(head);
        if (alone && !batch.Empty() && !SaveImportBatch(batch)) return;
        try {
            try {
                ImportRecord(record, head, number, headFields, bodyFields, batch);
            } catch (const ImportKeyPending&) {
                if (!SaveImportBatch(batch)) return;
                ImportRecord(record, head, number, headFields, bodyFields, batch);
            }
        } catch (const platform::EAbort&) {
            return stopAt("");
        } catch (const ImportStop& stop) {
            return stopAt(stop.what());
        } catch (const platform::Exception& error) {
            return stopAt(error.Message());
        }
        if (alone || batch.Full()) {
            if (!SaveImportBatch(batch)) return;
            progress.Update(number, total);
        }
    }
    SaveImportBatch(batch);
}

void TfrmSingle::ImportRecord(const platform::XmlNode& record, const platform::XmlNode& head, int number,
                              const std::vector<std::string>& headFields, const std::vector<std::string>& bodyFields,
                              ImportBatch& batch) {
    TdmSingle& module = batch.module;
    platform::TwwClientDataSet& main = *module.cdsMain;
    {
        struct AddBack {
            bool& flag;
            ~AddBack() { flag = false; }
        } addBack{AddToPendingRows};
        AddToPendingRows = !batch.Empty();
        if (!DoAdd(true)) throw ImportStop("无法新增资料"_gb);
    }
    FillImportFields(main, head, headFields);
    const platform::XmlNodeList rows = ImportBodyRows(record);
    if (!rows.empty()) {
        // The detail rows go into the data module's cdsBody1; this window has none to take them.
        auto* body = dynamic_cast<platform::TDataSet*>(module.FindComponent("cdsBody1"));
        if (!body) throw ImportStop("本作业没有单身资料"_gb);
        for (const platform::XmlNode& row : rows) {
            body->Append();
            FillImportFields(*body, row, bodyFields);
            body->Post();
        }
    }
    std::string key = batch.keys.KeyOfCurrentRow();
    if (batch.keys.keys.count(key)) {
        main.Cancel();
        throw ImportKeyPending();
    }
    // The save's first half; the batch applies them together.
    main.Post();
    module.BeforeInsertApply();
    batch.records.push_back({number, main.GetBookmark()});
    batch.numberOfKey.emplace(key, number);
    batch.keys.keys.insert(std::move(key));
}

bool TfrmSingle::SaveImportBatch(ImportBatch& batch) {
    TdmSingle& module = batch.module;
    platform::TwwClientDataSet& main = *module.cdsMain;
    // A record left half entered is not part of the batch.
    if (main.State() == platform::dsInsert || main.State() == platform::dsEdit) main.Cancel();
    if (batch.Empty()) return true;
    batch.refused = std::numeric_limits<int>::max();
    module.ReadyRowsForApply(main);
    bool saved = ApplyMainChanges();
    int stoppedAt = 0;
    while (!saved) {
        // Nothing of the batch was kept. The record the server refused stops the import, and the
        // ones before it are saved, as they would have been one by one; a failure that names no
        // record stops it at the batch's first.
        auto from = std::find_if(batch.records.begin(), batch.records.end(),
                                 [&](const ImportBatch::Entry& entry) { return entry.number == batch.refused; });
        if (from == batch.records.end()) from = batch.records.begin();
        stoppedAt = from->number;
        if (main.State() == platform::dsEdit) main.Cancel();
        {
            const DisabledControls controls(main);
            const EventSuspension quiet = SuspendDataSetEvents(&main);
            for (auto entry = batch.records.end(); entry != from;) {
                --entry;
                main.GotoBookmark(entry->row);
                main.Delete();
            }
        }
        batch.records.erase(from, batch.records.end());
        if (batch.records.empty()) break;
        batch.refused = std::numeric_limits<int>::max();
        saved = ApplyMainChanges();
    }
    batch.Clear();
    if (stoppedAt > 0) {
        batch.stop = {stoppedAt, std::string()};
        return false;
    }
    SetEditState(esBrowse);
    return true;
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
