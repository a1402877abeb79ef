#pragma once
// The grid package's data grid, TwwCustomDBGrid and TwwDBGrid: a data grid whose columns can be listed
// in Selected, one line per column: "FieldName", optionally followed by a tab, the display width in
// characters, a tab and the title. An empty list shows every visible field. Titles are painted in
// TitleColor and TitleFont, may be buttons (TitleButtons: a click fires OnTitleButtonClick with the
// field name) and may carry an image of TitleImageList chosen by OnCalcTitleImage; OnCalcTitleAttributes
// and OnCalcCellColors may change the font and brush of a title or a data cell before it is painted.

#include "platform/vcl/DBGrid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class TCustomImageList;
class TStrings;
class TStringList;

enum TwwDBGridKeyOption { dgEnterToTab, dgAllowDelete, dgAllowInsert };
using TwwDBGridKeyOptions = TSet<TwwDBGridKeyOption>;

/// procedure (Sender; Field; State; Highlight; AFont; ABrush)
using TCalcCellColorsEvent =
    Event<"TCalcCellColorsEvent", TObject*, TField*, TGridDrawState, bool, TFont*, TBrush*>;
/// procedure (Sender; AFieldName; AFont; ABrush; var ATitleAlignment)
using TCalcTitleAttributesEvent =
    Event<"TCalcTitleAttributesEvent", TObject*, const std::string&, TFont*, TBrush*, TAlignment&>;
/// procedure (Sender; AFieldName)
using TTitleButtonClickEvent = Event<"TTitleButtonClickEvent", TObject*, const std::string&>;
/// procedure (Sender; Field; var ImageIndex): -1 for no image.
using TCalcTitleImageEvent = Event<"TCalcTitleImageEvent", TObject*, TField*, int32_t&>;

class TwwCustomDBGrid : public TCustomDBGrid {
    QVR_CLASS(TwwCustomDBGrid, TCustomDBGrid)

  public:
    explicit TwwCustomDBGrid(TComponent* owner);
    ~TwwCustomDBGrid() override;

    TStrings* Selected() const;
    void SetSelected(TStrings* selected);
    TColor TitleColor() const { return titleColor_; }
    void SetTitleColor(TColor color);
    TAlignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(TAlignment alignment);
    bool TitleButtons() const { return titleButtons_; }
    void SetTitleButtons(bool titleButtons) { titleButtons_ = titleButtons; }
    int32_t TitleLines() const { return titleLines_; }
    /// 1 or more; each line is as high as a data row.
    void SetTitleLines(int32_t lines);
    /// Cleared when the list is freed.
    TCustomImageList* TitleImageList() const { return titleImageList_; }
    void SetTitleImageList(TCustomImageList* images);
    /// Data columns that stay in view while the others scroll.
    int32_t FixedDataCols() const { return fixedDataCols_; }
    void SetFixedDataCols(int32_t count);
    TwwDBGridKeyOptions KeyOptions() const { return keyOptions_; }
    void SetKeyOptions(TwwDBGridKeyOptions options) { keyOptions_ = options; }

    void LayoutChanged() override;

    TCalcCellColorsEvent OnCalcCellColors;
    TCalcTitleAttributesEvent OnCalcTitleAttributes;
    TTitleButtonClickEvent OnTitleButtonClick;
    TCalcTitleImageEvent OnCalcTitleImage;

  protected:
    int32_t FixedDataColumns() const override;
    /// TitleLines data rows high.
    int32_t TitleRowHeight() const override;
    /// Fires OnCalcCellColors.
    void DoCalcCellColors(TField* field, TGridDrawState state, bool highlight, TFont& font,
                          TBrush& brush) override;
    void DrawTitleCell(const TRect& rect, TColumn& column) override;
    /// A field that its dataset's ControlType shows through a combo box with MapList
    /// ("FIELD;CustomEdit;cboName", the combo box a component of the grid's owner) shows the text of
    /// the item that stands for its value.
    std::string CellText(const TField& field) const override;
    /// For a field its dataset's ControlType shows as a check box ("FIELD;CheckBox;Y;N"): whether it
    /// holds the checked value. nullopt for other fields.
    std::optional<bool> CheckBoxState(const TField& field) const;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    /// Columns from the lines of Selected.
    void ColumnsFromSelected();

    std::unique_ptr<TStringList> selected_;
    TColor titleColor_ = clBtnFace;
    TAlignment titleAlignment_ = taLeftJustify;
    bool titleButtons_ = false;
    int32_t titleLines_ = 1;
    TCustomImageList* titleImageList_ = nullptr;
    int32_t fixedDataCols_ = 0;
    TwwDBGridKeyOptions keyOptions_;
};

class TwwDBGrid : public TwwCustomDBGrid {
    QVR_CLASS(TwwDBGrid, TwwCustomDBGrid)

  public:
    using TwwCustomDBGrid::TwwCustomDBGrid;
};

}  // namespace platform
