#pragma once
// String grids with per-cell settings, TStringAlignGrid: alignment, colour, font, hint, pick list, edit
// mask and check-box values, each kept for a cell, a column or a row. A cell's own setting wins over its
// column's, that over its row's, and that over the grid's.
//
// A check-box cell holds one of its two values as text and shows a box, checked for the first value; a
// click on it or Space toggles it as the user's edit (SetEditText). While the editor of a cell with a
// pick list is open, PickListSelect chooses a line of the list as the user's edit and then fires
// OnPickListSelect; a line "shown text<Tab>value" puts its shown text into the cell. A cell's edit mask rules
// its editor. Before the current cell is left with its editor open (to another cell, or the focus to another
// control) OnValidateEdit may change the text the cell keeps or refuse to let it go; a refused exit keeps the
// focus on the grid and ends the operation that moved it with the silent abort.

#include "platform/vcl/StringGrid.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class TFont;
class TStrings;
class TStringList;

/// procedure (Sender; ACol, ARow: Longint; var Value: string; var Accept: Boolean)
using TValidateEditEvent = Event<"TValidateEditEvent", TObject*, int32_t, int32_t, std::string&, bool&>;

/// The two texts of a check-box cell.
struct CheckBoxValues {
    std::string checked;
    std::string unchecked;
};

/// The settings of a cell, a column or a row; unset ones fall back (see above).
class CellFormat {
  public:
    CellFormat();
    CellFormat(CellFormat&&) noexcept;
    CellFormat& operator=(CellFormat&&) noexcept;
    ~CellFormat();

    std::optional<TAlignment> alignment;
    std::optional<TColor> color;
    std::string hint;
    std::string editMask;
    std::optional<CheckBoxValues> checkBox;

    /// The font, made from `base` on first use.
    TFont& Font(const TFont& base);
    /// nullptr while none was made.
    TFont* FontIfSet() const { return font_.get(); }
    /// The pick list, made empty on first use.
    TStrings& PickList();
    /// nullptr while none was made.
    TStrings* PickListIfSet() const;

  private:
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TStringList> pickList_;
};

class TStringAlignGrid : public TStringGrid {
    QVR_CLASS(TStringAlignGrid, TStringGrid)

  public:
    using TStringGrid::TStringGrid;
    ~TStringAlignGrid() override;

    /// Own settings, made on first use.
    CellFormat& CellSettings(int32_t col, int32_t row);
    CellFormat& ColSettings(int32_t col);
    CellFormat& RowSettings(int32_t row);
    /// Forgets a cell's own settings (its text stays).
    void ResetCell(int32_t col, int32_t row);
    /// Every own setting made so far: cells', columns' and rows'.
    std::vector<CellFormat*> AllSettings();

    /// The settings in force for a cell.
    TAlignment AlignmentOf(int32_t col, int32_t row) const;
    TColor ColorOf(int32_t col, int32_t row) const;
    const TFont& FontOf(int32_t col, int32_t row) const;
    std::string HintOf(int32_t col, int32_t row) const;
    std::string EditMaskOf(int32_t col, int32_t row) const;
    /// nullptr when the cell has no pick list.
    TStrings* PickListOf(int32_t col, int32_t row) const;
    /// nullptr when the cell is no check-box cell.
    const CheckBoxValues* CheckBoxOf(int32_t col, int32_t row) const;

    /// Chooses line `index` of the current cell's pick list (see above); false when the cell has no
    /// such line or cannot be edited.
    bool PickListSelect(int index);

    TNotifyEvent OnPickListSelect;
    TValidateEditEvent OnValidateEdit;

  protected:
    /// In the cell's alignment, colour and font; a check-box cell shows its value the same way.
    void PaintCellText(int32_t col, int32_t row, const TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void KeyPress(char& key) override;
    void SizeChanged(int32_t oldColCount, int32_t oldRowCount) override;
    void RowDeleting(int32_t row) override;
    std::string GetEditMask(int32_t col, int32_t row) override { return EditMaskOf(col, row); }
    bool ValidateEdit() override;
    void DoExit() override;

  private:
    /// The first of cell, column and row settings for which `has` is true.
    template <class Has>
    const CellFormat* Lookup(int32_t col, int32_t row, Has has) const;
    void ToggleCheckBox(int32_t col, int32_t row);
    void PaintCheckBox(const TRect& rect, bool checked);

    std::map<std::pair<int32_t, int32_t>, CellFormat> cells_;
    std::map<int32_t, CellFormat> cols_;
    std::map<int32_t, CellFormat> rows_;
};

}  // namespace platform
