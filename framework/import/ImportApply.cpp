// Applying the checked rows: batches of new and changed rows go to the provider like a save (the
// server stamps the audit columns and FLAG, and keeps the answer of a save sent twice), each batch
// in one transaction. A row the server refuses now is taken out of the batch and reported; the
// rest of the batch is sent again.
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/import/ImportTarget_p.h"
#include "framework/import/ImportTexts_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/ReconcileError.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace framework {

using platform::TField;
using platform::Variant;

bool SpreadsheetImport::Apply() {
    applied_ = true;
    cancelled_ = false;
    const std::vector<Target> targets = Targets();
    std::vector<size_t> pending;
    for (size_t i = 0; i < checkedRows_; ++i)
        if (rows_[i].status == RowStatus::kNew || rows_[i].status == RowStatus::kChanged) pending.push_back(i);
    ScopedProgress progress(Module().FormHost(),
                            GetLangMessage(dtClient, "TfrmImport", "sApplying", platform::DesignText("导入资料")),
                            static_cast<int>(pending.size()));
    for (size_t from = 0; from < pending.size(); from += kBatchRows) {
        if (CancelRequested && CancelRequested()) {
            cancelled_ = true;
            return false;
        }
        const std::vector<size_t> batch(pending.begin() + static_cast<std::ptrdiff_t>(from),
                                        pending.begin() + static_cast<std::ptrdiff_t>(std::min(pending.size(), from + kBatchRows)));
        if (!ApplyBatch(batch, targets)) {
            cancelled_ = true;
            return false;
        }
        progress.Update(static_cast<int>(from + batch.size()), static_cast<int>(pending.size()));
    }
    return true;
}

bool SpreadsheetImport::ApplyBatch(const std::vector<size_t>& batch, const std::vector<Target>& targets) {
    TdmSingle& module = Module();
    std::vector<std::string> keyNames;
    for (const Target& target : targets)
        if (target.key) keyNames.push_back(target.name);

    const bool onlyNew = std::all_of(batch.begin(), batch.end(), [&](size_t i) { return rows_[i].status == RowStatus::kNew; });
    if (onlyNew) return ApplyNewRows(batch, targets, keyNames);

    // The stored rows this batch changes, read again: another user may have changed them.
    std::string condition;
    for (const size_t i : batch) {
        const ImportRow& row = rows_[i];
        if (row.status != RowStatus::kChanged) continue;
        std::string term;
        for (size_t k = 0; k < targets.size(); ++k)
            if (targets[k].key)
                term += (term.empty() ? "" : " and ") + targets[k].name + "=" + QuotedSqlText(row.values[k].ToStr());
        condition += (condition.empty() ? "(" : " or (") + term + ")";
    }
    platform::TClientDataSet data(nullptr);
    data.SetRemoteServer(module.MIDAS);
    data.SetProviderName(module.cdsMain->ProviderName());
    data.SetPacketRecords(-1);
    std::unordered_map<std::string, size_t> rowOfKey;
    try {
        data.DataRequest(Variant::ArrayOf({Variant(condition.empty() ? std::string("1=2") : condition), Variant(std::string())}));
        data.Open();
        std::unordered_map<std::string, platform::TBookmark> storedAt;
        for (data.First(); !data.Eof(); data.Next()) storedAt[KeyOfDataSet(data, keyNames)] = data.GetBookmark();

        for (const size_t i : batch) {
            ImportRow& row = rows_[i];
            const std::string key = KeyOf(row, targets);
            if (row.status == RowStatus::kChanged) {
                const auto at = storedAt.find(key);
                if (at == storedAt.end() || (data.GotoBookmark(at->second), RowDigest(data) != row.storedDigest)) {
                    RefuseRow(row, import_texts::Screen(form_, GetLangMessage(dtClient, "TfrmImport", "sChangedMeanwhile",
                                                                           platform::DesignText("此资料在检查之后已被其他使用者更改或删除，请重新导入"))));
                    continue;
                }
                data.Edit();
                for (size_t k = 0; k < targets.size(); ++k)
                    if (!row.values[k].IsNull())
                        if (TField* field = data.FindField(targets[k].name)) field->SetValue(row.values[k]);
            } else {
                data.Append();
                FillNewRow(data, row, targets);
            }
            data.Post();
            rowOfKey[key] = i;
        }

        SendBatch(data, batch, keyNames, rowOfKey);
    } catch (const platform::Exception& error) {
        return FailBatch(batch, error);
    }
    return true;
}

// A batch of new rows carries the columns the file fills, what the entry filled besides, the
// columns a record added in the window starts with a value (the server leaves a column an insert
// omits NULL, where the window stores '' or 0 or a default) and FLAG; a column that starts NULL and
// that nothing fills is left out.
bool SpreadsheetImport::ApplyNewRows(const std::vector<size_t>& batch, const std::vector<Target>& targets,
                                     const std::vector<std::string>& keyNames) {
    TdmSingle& module = Module();
    std::vector<bool> sent(targets.size(), false);
    for (size_t k = 0; k < targets.size(); ++k) sent[k] = targets[k].mapped || !targets[k].start.IsNull();
    for (const size_t i : batch)
        for (const auto& [k, value] : rows_[i].filled) sent[k] = true;
    platform::TClientDataSet data(nullptr);
    std::unordered_map<std::string, size_t> rowOfKey;
    try {
        auto define = [&](const std::string& name) {
            if (data.FieldDefs()->IndexOf(name) >= 0) return;
            if (const TField* main = module.cdsMain->FindField(name))
                data.FieldDefs()->Add(main->FieldName(), main->DataType(), main->Size(), false);
        };
        for (size_t k = 0; k < targets.size(); ++k)
            if (sent[k]) define(targets[k].name);
        define("FLAG");
        data.SetRemoteServer(module.MIDAS);
        data.SetProviderName(module.cdsMain->ProviderName());
        data.CreateDataSet();
        for (const size_t i : batch) {
            const ImportRow& row = rows_[i];
            data.Append();
            FillNewRow(data, row, targets);
            data.Post();
            rowOfKey[KeyOf(row, targets)] = i;
        }
        SendBatch(data, batch, keyNames, rowOfKey);
    } catch (const platform::Exception& error) {
        return FailBatch(batch, error);
    }
    return true;
}

void SpreadsheetImport::FillNewRow(platform::TDataSet& data, const ImportRow& row, const std::vector<Target>& targets) {
    // The window's new record, then the file's values, then what the entry's handlers filled.
    for (size_t k = 0; k < targets.size(); ++k) {
        const Variant& value = row.values[k].IsNull() ? targets[k].start : row.values[k];
        if (!value.IsNull())
            if (TField* field = data.FindField(targets[k].name)) field->SetValue(value);
    }
    for (const auto& [k, value] : row.filled)
        if (TField* field = data.FindField(targets[k].name)) field->SetValue(value);
    // The server stamps the audit columns and moves FLAG on itself (docs/server-rules.md); of FLAG
    // it takes a count within range.
    if (TField* flag = data.FindField("FLAG")) flag->SetAsFloat(1);
}

void SpreadsheetImport::SendBatch(platform::TClientDataSet& data, const std::vector<size_t>& batch,
                                  const std::vector<std::string>& keyNames,
                                  const std::unordered_map<std::string, size_t>& rowOfKey) {
    data.OnReconcileError = [&](platform::TClientDataSet* dataSet, platform::EReconcileError* error,
                                platform::TUpdateKind, platform::TReconcileAction& action) {
        const auto found = rowOfKey.find(KeyOfDataSet(*dataSet, keyNames));
        if (found != rowOfKey.end()) RefuseRow(rows_[found->second], form_.DesignToScreen(error->Message()));
        // Out of the batch; the others are sent again.
        action = platform::raCancel;
    };
    for (size_t attempt = 0; attempt <= batch.size() && data.ChangeCount() > 0; ++attempt)
        if (data.ApplyUpdates(0) == 0) break;
    for (const size_t i : batch) {
        ImportRow& row = rows_[i];
        if (row.status == RowStatus::kNew) row.status = RowStatus::kAdded;
        else if (row.status == RowStatus::kChanged) row.status = RowStatus::kUpdated;
    }
}

bool SpreadsheetImport::FailBatch(const std::vector<size_t>& batch, const platform::Exception& error) {
    // Nothing of this batch was kept: every row of it says why, and the import stops here.
    for (const size_t i : batch)
        if (rows_[i].status != RowStatus::kRefused) RefuseRow(rows_[i], form_.DesignToScreen(error.Message()));
    return false;
}

void SpreadsheetImport::RefuseRow(ImportRow& row, const std::string& reason) {
    row.problems.insert(row.problems.begin(), ImportProblem{-1, platform::Trim(reason)});
    row.status = RowStatus::kRefused;
}

}  // namespace framework
