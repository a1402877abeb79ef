#pragma once
// The columns of a data grid, Delphi's TColumn, TColumnTitle and TDBGridColumns. A column shows the
// grid dataset's field of its FieldName; its title caption and width fall back to the field's display
// label and display width until set. Columns are a collection, so a path such as
// Columns.Items_3.Title.Caption reaches a title. Until the program adds columns itself, the grid makes
// one column per visible field and remakes them when the fields change.

#include "platform/vcl/Collection.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/ControlTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TColumn;
class TCustomDBGrid;
class TField;
class TFont;

class TColumnTitle : public TPersistent {
    QVR_CLASS(TColumnTitle, TPersistent)

  public:
    explicit TColumnTitle(TColumn& column);
    ~TColumnTitle() override;

    /// The caption set, else the field's display label, else the field name.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* font);
    void Assign(const TPersistent& source) override;

  private:
    TColumn& column_;
    std::string caption_;
    TAlignment alignment_ = taLeftJustify;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;
};

class TColumn : public TCollectionItem {
    QVR_CLASS(TColumn, TCollectionItem)

  public:
    explicit TColumn(TCollection* collection);
    ~TColumn() override;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    /// The grid dataset's field of that name; nullptr when there is none.
    TField* Field() const;
    TColumnTitle* Title() const { return title_.get(); }
    void SetTitle(TColumnTitle* title);
    /// Pixels: the width set, else the field's display width in digits of the grid's font.
    int32_t Width() const;
    void SetWidth(int32_t width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    /// The grid of the column; nullptr outside one.
    TCustomDBGrid* Grid() const;
    void Assign(const TPersistent& source) override;

  private:
    friend class TColumnTitle;

    std::string fieldName_;
    std::unique_ptr<TColumnTitle> title_;
    int32_t width_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    TAlignment alignment_ = taLeftJustify;
    TColor color_ = clWindow;
};

class TDBGridColumns : public TCollection {
    QVR_CLASS(TDBGridColumns, TCollection)

  public:
    explicit TDBGridColumns(TCustomDBGrid& grid);

    TCustomDBGrid& Grid() const { return grid_; }
    /// EListError for a bad index.
    TColumn* Items(int index) const { return static_cast<TColumn*>(TCollection::Items(index)); }
    /// A column added by the program: from now on the grid keeps its columns as they are.
    TColumn* Add();
    /// The grid makes its columns from the fields.
    bool Default() const { return default_; }
    /// Back to one column per visible field of the grid's dataset.
    void RebuildColumns();

  protected:
    void Update(TCollectionItem* item) override;

  private:
    TCustomDBGrid& grid_;
    bool default_ = true;
};

}  // namespace platform
