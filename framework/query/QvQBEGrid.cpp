// The condition grid sg1: one condition a row (field, operator, value, connector), its default rows,
// the editor each field's value cell gets, the keys that add, delete and sweep rows, and the check
// of a value as the user leaves its cell.
#include "framework/query/QvQBE.h"

#include "framework/data/RadicalCD.h"
#include "framework/data/RadicalFieldText.h"
#include "framework/kernel/LibStrs.h"
#include "framework/query/QueryHost.h"
#include "platform/core/AnsiString.h"
#include "platform/core/NumberText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/EditMask.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/Strings.h"

namespace framework {
namespace {

using platform::TStringAlignGrid;

// Column layout of sg1: row 0 is fixed and each data row holds one condition.
constexpr int32_t kFieldCol = 0;
constexpr int32_t kOperatorCol = 1;
constexpr int32_t kValueCol = 2;
constexpr int32_t kConnectorCol = 3;
constexpr platform::TColor kEvenRowColor = 0x00E7F9CE;  // RGB (206, 249, 231)
constexpr platform::TColor kOddRowColor = 0x00ECFFFB;   // RGB (251, 255, 236)

// Every item a number: what a numeric IN condition takes.
bool IsNumberList(std::string_view text) {
    double value = 0;
    size_t start = 0;
    for (size_t comma;; start = comma + 1) {
        comma = text.find(',', start);
        // When no comma is left, comma - start runs past the end, and substr stops at the end of
        // the text.
        if (!platform::TryStrToFloat(platform::Trim(text.substr(start, comma - start)), value)) return false;
        if (comma == std::string_view::npos) return true;
    }
}

// Colours follow the absolute row number, so they are reapplied after every change to the row
// count.
void ColourRows(TStringAlignGrid& grid) {
    for (int32_t row = grid.FixedRows(); row < grid.RowCount(); ++row)
        grid.RowSettings(row).color = row % 2 == 0 ? kEvenRowColor : kOddRowColor;
}

// Clears both the text and the per-cell settings (alignment, mask, pick list, check box) of every
// column in the row.
void EmptyRow(TStringAlignGrid& grid, int32_t row) {
    for (int32_t col = 0; col < grid.ColCount(); ++col) {
        grid.SetCells(col, row, "");
        grid.ResetCell(col, row);
    }
}

}  // namespace

// The editor is turned off while the grid shrinks to one data row and is turned back on afterwards
// only if it was on before.
void TQBEForm::ResetGrid() {
    const bool editing = sg1->EditorMode();
    sg1->SetEditorMode(false);
    sg1->SetRowCount(2);
    EmptyRow(*sg1, 1);
    ColourRows(*sg1);
    // Clearing lastLabel_ makes the next field pick prepare the value cell even if the label is
    // the same as before.
    lastLabel_.clear();
    sg1->SetTag(0);
    if (sg1->Row() != 1 || sg1->Col() != kFieldCol) {
        sg1->SetRow(1);
        sg1->SetCol(kFieldCol);
    }
    if (editing) sg1->SetEditorMode(true);
}

// Adds one row for each visible key field in keyFields_; for example, "A, B, C" with B hidden
// gives row 1 A and row 2 C.
void TQBEForm::FillDefaultRows() {
    int filled = 0;
    const int keys = CountFields(keyFields_, ',');
    for (int i = 1; i <= keys; ++i) {
        const platform::TField* field = mainDataSet_->FindField(platform::Trim(GetToken(keyFields_, ",", i)));
        if (!field || !field->Visible()) continue;
        // The first field uses the existing row 1; each later one appends a row.
        if (filled > 0) AppendRow();
        ChooseField(filled + 1,
                    prepared_ ? field->DisplayLabel() : ScreenToDesignText(field->DisplayLabel()));
        ++filled;
    }
    if (filled == 0) return;
    // After filling, the cursor goes to the value of the first row.
    sg1->SetRow(1);
    sg1->SetCol(kValueCol);
}

// Includes every data row, empty ones too.
std::vector<QbeGridRow> TQBEForm::GridRows() const {
    std::vector<QbeGridRow> rows;
    for (int32_t row = sg1->FixedRows(); row < sg1->RowCount(); ++row)
        rows.push_back({sg1->Cells(kFieldCol, row), sg1->Cells(kOperatorCol, row), sg1->Cells(kValueCol, row),
                        sg1->Cells(kConnectorCol, row)});
    return rows;
}

void TQBEForm::ChooseField(int32_t row, const std::string& label) {
    // The cursor is moved first, because sg1PickListSelect acts only on the current row and only
    // in the field column.
    if (sg1->Row() != row) sg1->SetRow(row);
    if (sg1->Col() != kFieldCol) sg1->SetCol(kFieldCol);
    sg1->SetCells(kFieldCol, row, label);
    sg1PickListSelect(sg1);
}

// The value cell is cleared and reset first; a label not found in fields_ leaves it as a plain
// text cell.
void TQBEForm::PrepareValueCell(int32_t row) {
    sg1->SetCells(kValueCol, row, "");
    sg1->ResetCell(kValueCol, row);
    const TRecordInfo* info = fields_.FindByLabel(sg1->Cells(kFieldCol, row));
    if (!info) return;
    platform::CellFormat& cell = sg1->CellSettings(kValueCol, row);
    if (info->FieldClass() == TQbeFieldClass::Numeric && info->PickList.empty()) {
        // Right alignment is what sg1ValidateEdit uses to recognise a numeric cell, so a numeric
        // field with a pick list is validated as text.
        cell.alignment = platform::taRightJustify;
    } else if (info->CheckBox) {
        cell.checkBox = platform::CheckBoxValues{"Y", "N"};
        // A new check box cell starts unchecked.
        sg1->SetCells(kValueCol, row, "N");
    } else {
        cell.editMask = info->EditMask;
        for (const std::string& line : info->PickList) cell.PickList().Add(line);
    }
}

bool TQBEForm::IsNumericRow(int32_t row) const {
    const TRecordInfo* info = fields_.FindByLabel(sg1->Cells(kFieldCol, row));
    return info && info->FieldClass() == TQbeFieldClass::Numeric;
}

// Adding a row needs the cursor on the last row, a non-empty field pick list and a field in every
// row; while only one data row exists, it must also have an operator and a connector.
bool TQBEForm::MayAddRow() const {
    if (sg1->Row() != sg1->RowCount() - 1 || sg1->ColSettings(kFieldCol).PickList().Count() == 0)
        return false;
    for (int32_t row = sg1->FixedRows(); row < sg1->RowCount(); ++row)
        if (sg1->Cells(kFieldCol, row).empty()) return false;
    if (sg1->RowCount() - sg1->FixedRows() == 1)
        return !sg1->Cells(kOperatorCol, 1).empty() && !sg1->Cells(kConnectorCol, 1).empty();
    return true;
}

void TQBEForm::AppendRow() {
    const int32_t row = sg1->RowCount();
    sg1->SetRowCount(row + 1);
    ColourRows(*sg1);
    // A new row starts with the first operator and the first connector.
    if (!operators_.empty()) sg1->SetCells(kOperatorCol, row, operators_.front().display);
    sg1->SetCells(kConnectorCol, row, kConnectors[0]);
    sg1->SetRow(row);
}

int TQBEForm::SweepEmptyRows() {
    int swept = 0;
    // After a deletion the row index is not advanced, because the next row moves up into the same
    // index.
    for (int32_t row = sg1->FixedRows(); row < sg1->RowCount();) {
        if (!sg1->Cells(kFieldCol, row).empty()) {
            ++row;
        } else if (sg1->RowCount() - sg1->FixedRows() > 1) {
            sg1->DeleteRow(row);
            ++swept;
        } else {
            // The last row left is emptied instead; a row holding nothing needs no sweeping.
            bool holdsText = false;
            for (int32_t col = 0; col < sg1->ColCount(); ++col) holdsText |= !sg1->Cells(col, row).empty();
            if (holdsText) {
                EmptyRow(*sg1, row);
                ++swept;
            }
            // The loop stops at the last remaining data row whether or not it was emptied.
            break;
        }
    }
    // The return value tells sg1KeyDown whether the keystroke should be swallowed.
    if (swept > 0) ColourRows(*sg1);
    return swept;
}

// ---- handlers

void TQBEForm::sg1SelectCell(platform::TObject*, int32_t col, int32_t row, bool&) {
    // Selecting any cell fills in a missing operator and connector with the defaults.
    if (sg1->Cells(kOperatorCol, row).empty() && !operators_.empty())
        sg1->SetCells(kOperatorCol, row, operators_.front().display);
    if (sg1->Cells(kConnectorCol, row).empty()) sg1->SetCells(kConnectorCol, row, kConnectors[0]);
    if (col != kFieldCol) return;
    // Entering the field column records its label, so sg1PickListSelect can tell whether a pick
    // changed the field.
    sg1->SetTag(IsNumericRow(row) ? 1 : 0);
    lastLabel_ = sg1->Cells(kFieldCol, row);
}

void TQBEForm::sg1PickListSelect(platform::TObject*) {
    const int32_t row = sg1->Row();
    const std::string label = sg1->Cells(kFieldCol, row);
    // Picking the label already there keeps the current value cell.
    if (sg1->Col() != kFieldCol || label == lastLabel_) return;
    lastLabel_ = label;
    PrepareValueCell(row);
    sg1->SetTag(IsNumericRow(row) ? 1 : 0);
}

void TQBEForm::sg1KeyDown(platform::TObject*, uint16_t& key, platform::TShiftState shift) {
    if (key == platform::VK_UP || key == platform::VK_DOWN) {
        // If any rows were swept, the arrow key is discarded so the cursor does not also move.
        if (SweepEmptyRows() > 0) {
            key = 0;
            return;
        }
        if (key == platform::VK_DOWN && MayAddRow()) {
            key = 0;
            AppendRow();
        }
        return;
    }
    // Only Ctrl alone with Delete removes a row; the only data row left is emptied instead.
    if (key == platform::VK_DELETE && shift == platform::TShiftState{platform::ssCtrl}) {
        key = 0;
        if (sg1->RowCount() - sg1->FixedRows() > 1) {
            sg1->DeleteRow(sg1->Row());
            ColourRows(*sg1);
        } else {
            EmptyRow(*sg1, sg1->Row());
        }
        // lastLabel_ is set to the label now under the cursor, so it is not taken for a new pick.
        lastLabel_ = sg1->Cells(kFieldCol, sg1->Row());
    }
}

void TQBEForm::sg1KeyPress(platform::TObject*, char& key) {
    // A number's value cell takes digits, the decimal point, a sign and the commas of an IN list.
    if (sg1->Tag() == 0 || sg1->Col() != kValueCol || !IsNumericRow(sg1->Row())) return;
    const bool allowed = (key >= '0' && key <= '9') || key == '.' || key == '-' || key == ',' || key == '\b';
    // Control characters below space pass; points and commas are not counted here, and
    // sg1ValidateEdit checks the result.
    if (!allowed && static_cast<unsigned char>(key) >= ' ') key = 0;
}

void TQBEForm::sg1MouseDown(platform::TObject*, platform::TMouseButton button, platform::TShiftState,
                            int32_t x, int32_t y) {
    const platform::TGridCoord cell = sg1->MouseCoord(x, y);
    if (button != platform::mbLeft || cell.Y < sg1->FixedRows() || cell.X == kFieldCol) return;
    // A left click outside the field column of a row that has a field sweeps the empty rows.
    if (!sg1->Cells(kFieldCol, cell.Y).empty()) SweepEmptyRows();
}

void TQBEForm::sg1ValidateEdit(platform::TObject*, int32_t col, int32_t row, std::string& value,
                               bool& accept) {
    if (col != kValueCol) return;
    const std::string mask = sg1->EditMaskOf(col, row);
    // A rejected number is cleared but still accepted, so the user is not held in the cell.
    if (sg1->AlignmentOf(col, row) == platform::taRightJustify) {
        // A number, or the numbers of an IN list; anything else is dropped silently.
        const bool in = platform::SameText(
            OperatorToken(operators_, platform::Trim(sg1->Cells(kOperatorCol, row))), "IN");
        double number = 0;
        if (in ? !IsNumberList(value) : !platform::TryStrToFloat(value, number)) value.clear();
        return;
    }
    const QbeRowContext context = RowContext();
    // A cell without a mask, or one showing only the mask's literals, is accepted as is.
    if (mask.empty() || platform::EditMask(mask).IsEmptyText(value)) return;
    if (mask == context.dateMask) {
        const std::string compact = StyledTextToCompact(value, context.dateStyle, context.dateSeparator);
        if (IsValidCompactDate(compact)) return;
        ShowError(TQbeMessage::InvalidDate);
        accept = false;
    } else if (mask == context.yearMonthMask) {
        const std::string yearMonth = StyledTextToYearMonth(value, context.dateStyle, context.dateSeparator);
        int32_t month = 0;
        // The month is taken from characters 4 and 5, so "202413" is rejected for month 13. Masks
        // that are neither the date mask nor the year-month mask are accepted without a check.
        if (yearMonth.size() > 5 && platform::TryStrToInt(yearMonth.substr(4, 2), month) && month >= 1 &&
            month <= 12)
            return;
        ShowError(TQbeMessage::InvalidYearMonth);
        accept = false;
    }
}

void TQBEForm::GridEnter() {
    // Enter moves right along the row; from the last column it appends a row if MayAddRow allows
    // it, and otherwise goes back to the first data row.
    if (sg1->Col() < sg1->ColCount() - 1) {
        sg1->SetCol(sg1->Col() + 1);
        return;
    }
    if (MayAddRow()) {
        AppendRow();
        sg1->SetCol(kFieldCol);
        return;
    }
    sg1->SetRow(sg1->FixedRows());
    sg1->SetCol(kFieldCol);
}

}  // namespace framework
