/*
 * Implements the lookup window. Each change of the filter asks the source again, keeps only the
 * rows that are arrays and relists them, with the first one selected. The kept rows and the list
 * lines share indexes, which is how Picked maps a selection back to its row. PickLookupRow shows
 * the form modally and frees it afterwards.
 */
#include "host/helm/services/LookupPicker.h"

#include "host/helm/services/OwnedObject.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedUpdate.h"
#include "platform/vcl/Strings.h"

#include <algorithm>

namespace helm {

using namespace platform;

namespace {

// One list line per row: the code padded to the longest code, then the other values.
std::vector<std::string> RowLines(const ShellLanguage& language, const std::vector<Variant>& rows) {
    std::vector<std::vector<std::string>> cells;
    size_t codeWidth = 0;
    for (const Variant& row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        for (int i = row.LowBound(); i <= row.HighBound(); ++i) line.push_back(language.Show(row[i]));
        // Only the first cell, the code, sets the column width.
        if (!line.empty()) codeWidth = std::max(codeWidth, line.front().size());
    }
    std::vector<std::string> lines;
    for (const std::vector<std::string>& line : cells) {
        std::string text;
        // With codes "A1" and "B200" the width is 4, so the first line starts "A1  " and every
        // name follows the padded code after two more spaces.
        for (size_t i = 0; i < line.size(); ++i)
            text += i == 0 ? line[i] + std::string(codeWidth - line[i].size(), ' ') : "  " + line[i];
        lines.push_back(text);
    }
    return lines;
}

}  // namespace

QVR_PUBLISHED(TfrmLookup, p) {}

TfrmLookup::TfrmLookup(TComponent* owner, const ShellLanguage& language, const std::string& caption,
                       const std::string& filter, LookupSource source)
    : TfrmPicker(owner, language, caption), language_(language), source_(std::move(source)) {
    SetName("frmLookup");
    edFilter = platform::MakeControl<TEdit>(this, this, "edFilter");
    edFilter->SetAlign(alTop);
    edFilter->SetTabOrder(0);
    // The filter is set before OnChange is assigned and before the list exists, so no Reload runs
    // against a missing list.
    edFilter->SetText(filter);
    lbLookup = platform::MakeControl<TListBox>(this, this, "lbLookup");
    lbLookup->SetAlign(alClient);
    lbLookup->OnDblClick = [this](TObject*) { Accept(); };
    edFilter->OnChange = [this](TObject*) { Reload(); };
    Reload();
}

void TfrmLookup::Reload() {
    const Variant rows = source_(language_.Read(edFilter->Text()));
    rows_.clear();
    // Non-array entries are dropped here, so entry i of rows_ is always list line i.
    if (rows.IsArray())
        for (int i = rows.LowBound(); i <= rows.HighBound(); ++i)
            if (rows[i].IsArray()) rows_.push_back(rows[i]);
    {
        ScopedUpdate<TStrings> update(*lbLookup->Items());
        lbLookup->Items()->Clear();
        for (const std::string& line : RowLines(language_, rows_)) lbLookup->Items()->Add(line);
    }
    lbLookup->SetItemIndex(rows_.empty() ? -1 : 0);
}

Variant TfrmLookup::Picked() const {
    const int index = lbLookup->ItemIndex();
    // An index of -1 (nothing selected) or an out-of-range index gives Empty, which HasPick reads
    // as no pick.
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(index)]
                                                                : Variant();
}

bool TfrmLookup::HasPick() const {
    return !Picked().IsEmpty();
}

Variant PickLookupRow(const ShellLanguage& language, const std::string& caption, const std::string& filter,
                      LookupSource source) {
    auto form = CreateOwned<TfrmLookup>(nullptr, language, caption, filter, std::move(source));
    // Picked is read while the owned form still exists; the form is freed when this function
    // returns.
    return form->ShowModal() == mrOk ? form->Picked() : Variant();
}

}  // namespace helm
