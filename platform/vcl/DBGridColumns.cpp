/*
 * Keeps the settings of each column and its title, and works out each column's field, caption and
 * width from the grid's dataset every time they are read, so nothing goes stale when the dataset
 * opens, closes or changes its fields. Each setter records its value and calls Changed on the
 * column: field name, width, visibility and Assign pass true, while colours, captions, alignment
 * and fonts pass false. TDBGridColumns::Update forwards every such notice to the grid's
 * ColumnsChanged. RebuildColumns refills the collection from the dataset's visible fields, inside
 * an update scope.
 */
#include "platform/vcl/DBGridColumns.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedUpdate.h"

namespace platform {

QVR_PUBLISHED(TColumnTitle, p) {
    p.Property("Alignment", AlignmentType(), &TColumnTitle::Alignment, &TColumnTitle::SetAlignment);
    p.Property("Caption", CaptionType(), &TColumnTitle::Caption, &TColumnTitle::SetCaption);
    p.Property("Color", ColorType(), &TColumnTitle::Color, &TColumnTitle::SetColor);
    p.Object("Font", &TColumnTitle::Font, &TColumnTitle::SetFont);
}

TColumnTitle::TColumnTitle(TColumn& column) : column_(column), font_(std::make_unique<TFont>()) {}

TColumnTitle::~TColumnTitle() = default;

std::string TColumnTitle::Caption() const {
    // An empty caption counts as unset, so it cannot be shown blank. Example: with no caption set,
    // a column "Price" whose field's label is "Unit price" shows "Unit price", and while the
    // dataset is closed it shows "Price".
    if (!caption_.empty()) return caption_;
    const TField* field = column_.Field();
    return field ? field->DisplayLabel() : column_.FieldName();
}

void TColumnTitle::SetCaption(const std::string& caption) {
    caption_ = caption;
    column_.Changed(false);
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    column_.Changed(false);
}

void TColumnTitle::SetColor(TColor color) {
    color_ = color;
    column_.Changed(false);
}

void TColumnTitle::SetFont(TFont* font) {
    // A null font keeps the current font, but the column is still notified.
    if (font) font_->Assign(*font);
    column_.Changed(false);
}

void TColumnTitle::Assign(const TPersistent& source) {
    const auto* title = dynamic_cast<const TColumnTitle*>(&source);
    if (!title) {
        TPersistent::Assign(source);
        return;
    }
    // No change notice is sent here; TColumn::Assign calls this and then notifies once for
    // everything it copied.
    caption_ = title->caption_;
    alignment_ = title->alignment_;
    color_ = title->color_;
    font_->Assign(*title->font_);
}

QVR_PUBLISHED(TColumn, p) {
    p.Property("Alignment", AlignmentType(), &TColumn::Alignment, &TColumn::SetAlignment);
    p.Property("Color", ColorType(), &TColumn::Color, &TColumn::SetColor);
    p.Property("FieldName", &TColumn::FieldName, &TColumn::SetFieldName);
    p.Property("ReadOnly", &TColumn::ReadOnly, &TColumn::SetReadOnly);
    p.Object("Title", &TColumn::Title, &TColumn::SetTitle);
    p.Property("Visible", &TColumn::Visible, &TColumn::SetVisible);
    p.Property("Width", &TColumn::Width, &TColumn::SetWidth);
}

TColumn::TColumn(TCollection* collection)
    : TCollectionItem(collection), title_(std::make_unique<TColumnTitle>(*this)) {}

TColumn::~TColumn() = default;

void TColumn::SetFieldName(const std::string& name) {
    fieldName_ = name;
    Changed(true);
}

TField* TColumn::Field() const {
    const TCustomDBGrid* grid = Grid();
    const TDataSet* dataSet = grid ? grid->DataSet() : nullptr;
    // The field is looked up by name on every call. The result is nullptr when the column has no
    // grid, the grid has no dataset, or the name is empty.
    return dataSet && !fieldName_.empty() ? dataSet->FindField(fieldName_) : nullptr;
}

void TColumn::SetTitle(TColumnTitle* title) {
    if (title) title_->Assign(*title);
    Changed(false);
}

int32_t TColumn::Width() const {
    // A width of 0 or less means unset. Example: a field whose DisplayWidth is 10 gets
    // CharsToPixels(10). With no field or no grid, the width is a fixed 64.
    if (width_ > 0) return width_;
    const TField* field = Field();
    const TCustomDBGrid* grid = Grid();
    if (!field || !grid) return 64;
    return grid->CharsToPixels(field->DisplayWidth());
}

void TColumn::SetWidth(int32_t width) {
    width_ = width;
    Changed(true);
}

void TColumn::SetVisible(bool visible) {
    visible_ = visible;
    Changed(true);
}

void TColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

void TColumn::SetColor(TColor color) {
    color_ = color;
    Changed(false);
}

TCustomDBGrid* TColumn::Grid() const {
    // The grid is reached through the owning collection. An item that sits in any other collection
    // gets nullptr.
    const auto* columns = dynamic_cast<const TDBGridColumns*>(Collection());
    return columns ? &columns->Grid() : nullptr;
}

void TColumn::Assign(const TPersistent& source) {
    const auto* column = dynamic_cast<const TColumn*>(&source);
    if (!column) {
        TCollectionItem::Assign(source);
        return;
    }
    fieldName_ = column->fieldName_;
    title_->Assign(*column->title_);
    width_ = column->width_;
    visible_ = column->visible_;
    readOnly_ = column->readOnly_;
    alignment_ = column->alignment_;
    color_ = column->color_;
    // There is a single notice after all fields are copied, instead of one for each setter.
    Changed(true);
}

QVR_PUBLISHED(TDBGridColumns, p) {}

TDBGridColumns::TDBGridColumns(TCustomDBGrid& grid)
    : TCollection(TColumn::StaticClass(), &grid), grid_(grid) {}

TColumn* TDBGridColumns::Add() {
    // Clearing default_ tells the grid to keep these columns instead of remaking them from the
    // fields.
    default_ = false;
    return static_cast<TColumn*>(TCollection::Add());
}

void TDBGridColumns::RebuildColumns() {
    ScopedUpdate<TCollection> update(*this);
    Clear();
    default_ = true;
    // Columns are added through TCollection::Add and not through this class's Add, so default_
    // stays true. Example: fields ID (hidden), Name and Price give two columns. A closed or
    // missing dataset leaves none.
    if (const TDataSet* dataSet = grid_.DataSet(); dataSet && dataSet->Active())
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            if (TField* field = dataSet->Fields(i); field->Visible())
                static_cast<TColumn*>(TCollection::Add())->SetFieldName(field->FieldName());
}

void TDBGridColumns::Update(TCollectionItem*) {
    // Every item change, whichever item it is, re-lays out the whole grid.
    grid_.ColumnsChanged();
}

}  // namespace platform
