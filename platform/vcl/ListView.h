#pragma once
// List views, Delphi's TCustomListView and TListView, with their columns (a collection, so a path such
// as Columns.Items_1.Caption reaches one) and items (TListItems of TListItem, each with a caption,
// sub-items and a selection). The selection lives in the items, so deleting items never leaves a
// dangling Selected. With SortType stText or stBoth the items stay sorted by caption.
//
// The user's clicks and arrow keys select items and fire OnSelectItem for each item whose selection
// changed, then OnClick. Where an item is depends on the view style (ItemRect).
//
// Captions are edited in place unless ReadOnly: F2 on the selected item or EditCaption asks
// OnEditing, then the keys edit the caption's text until Enter (or the focus leaving) ends the edit
// with OnEdited, whose answer becomes the caption, or Esc drops it. An OnEdited that raises leaves
// the caption as it was.

#include "platform/vcl/Collection.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TCustomImageList;
class TCustomListView;
class TListItems;
class TStrings;
class TStringList;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };

const TypeInfo& ViewStyleType();  ///< "TViewStyle"
const TypeInfo& SortTypeType();   ///< "TSortType"

class TListColumn : public TCollectionItem {
    QVR_CLASS(TListColumn, TCollectionItem)

  public:
    using TCollectionItem::TCollectionItem;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    /// 50 pixels at first.
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    void Assign(const TPersistent& source) override;

  private:
    std::string caption_;
    int32_t width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TListColumns : public TCollection {
    QVR_CLASS(TListColumns, TCollection)

  public:
    explicit TListColumns(TCustomListView* listView);

    TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }

  protected:
    void Update(TCollectionItem* item) override;

  private:
    TCustomListView* listView_;
};

class TListItem : public TPersistent {
    QVR_CLASS(TListItem, TPersistent)

  public:
    explicit TListItem(TListItems& owner);
    ~TListItem() override;

    TListItems* Owner() const { return &owner_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    /// The texts of the columns after the first.
    TStrings* SubItems() const;
    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t imageIndex) { imageIndex_ = imageIndex; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool Selected() const { return selected_; }
    /// Without MultiSelect, selecting an item deselects the others.
    void SetSelected(bool selected);
    int Index() const;
    /// Leaves the list and is freed.
    void Delete();
    /// Starts editing the caption in place; false when the list is read-only or OnEditing refuses.
    bool EditCaption();

  private:
    friend class TCustomListView;
    friend class TListItems;

    TListItems& owner_;
    std::string caption_;
    std::unique_ptr<TStringList> subItems_;
    int32_t imageIndex_ = -1;
    bool checked_ = false;
    bool selected_ = false;
};

class TListItems : public TPersistent {
    QVR_CLASS(TListItems, TPersistent)

  public:
    explicit TListItems(TCustomListView& owner);
    ~TListItems() override;

    TCustomListView* Owner() const { return &owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    /// EListError for a bad index.
    TListItem* Item(int index) const;
    /// A new item at the end (at its sorted place once it has a caption, when the list sorts).
    TListItem* Add();
    /// A new item at `index`; EListError outside 0..Count.
    TListItem* Insert(int index);
    /// Frees item `index`; EListError for a bad index.
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;
    /// Replaces the items with copies of another list's (caption, sub-items, image, check).
    void Assign(const TPersistent& source) override;

  private:
    friend class TCustomListView;
    friend class TListItem;

    TCustomListView& owner_;
    std::vector<std::unique_ptr<TListItem>> items_;
};

/// procedure (Sender; Item: TListItem; Selected: Boolean)
using TLVSelectItemEvent = Event<"TLVSelectItemEvent", TObject*, TListItem*, bool>;
/// procedure (Sender; Item: TListItem; var AllowEdit: Boolean)
using TLVEditingEvent = Event<"TLVEditingEvent", TObject*, TListItem*, bool&>;
/// procedure (Sender; Item: TListItem; var S: string)
using TLVEditedEvent = Event<"TLVEditedEvent", TObject*, TListItem*, std::string&>;

class TCustomListView : public TWinControl {
    QVR_CLASS(TCustomListView, TWinControl)

  public:
    /// 250 by 150, window colour, a tab stop, icon style.
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    TListColumns* Columns() const { return columns_.get(); }
    void SetColumns(TListColumns* columns);
    /// EListError for a bad index.
    TListColumn* Column(int index) const { return columns_->Items(index); }
    TListItems* Items() const { return items_.get(); }
    void SetItems(TListItems* items);
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle viewStyle);
    TSortType SortType() const { return sortType_; }
    /// Sorting by text sorts at once.
    void SetSortType(TSortType sortType);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool rowSelect) { rowSelect_ = rowSelect; }
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool checkboxes) { checkboxes_ = checkboxes; }
    /// Image lists of the icon and the other styles; cleared when freed.
    TCustomImageList* LargeImages() const { return largeImages_; }
    void SetLargeImages(TCustomImageList* images);
    TCustomImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TCustomImageList* images);

    /// The first selected item; setting it selects only that one (nullptr: none).
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    /// Index of Selected; -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int SelCount() const;
    /// Where item `index` shows in the client area: in report style rows of 17 pixels below a
    /// 17 pixel header; in list style cells of 120 by 17 filling columns top to bottom, with small
    /// icons the same cells filling rows left to right; with large icons cells of 76 by 64 filling
    /// rows. An empty rectangle for a bad index.
    TRect ItemRect(int index) const;
    /// The item at a point of the client area; nullptr for none.
    TListItem* GetItemAt(int32_t x, int32_t y) const;
    /// Sorts the items by caption, ignoring case.
    void AlphaSort();

    // ---- editing a caption in place
    /// Starts editing `item`'s caption (see above).
    bool EditItem(TListItem* item);
    bool IsEditing() const { return editing_ != nullptr; }
    TListItem* EditingItem() const { return editing_; }
    const std::string& EditText() const { return editText_; }
    int32_t EditSelStart() const { return editor_.SelStart(); }
    int32_t EditSelLength() const { return editor_.SelLength(); }
    /// Ends the edit: OnEdited and the new caption, or with `cancel` nothing.
    void EndEditing(bool cancel);

    TLVSelectItemEvent OnSelectItem;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;

  protected:
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoExit() override;
    uint32_t DialogCodes() const override {
        return IsEditing() ? DLGC_WANTARROWS | DLGC_WANTALLKEYS : DLGC_WANTARROWS;
    }
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TListItem;

    bool SortsByText() const { return sortType_ == stText || sortType_ == stBoth; }
    /// The user selects `item` (alone, or toggled with Ctrl in a multi-selection list).
    void UserSelect(TListItem* item, TShiftState shift);
    /// A key while a caption is edited: Enter and Esc end the edit, the others move or delete.
    void EditingKeyDown(uint16_t& key, TShiftState shift);

    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    TSortType sortType_ = stNone;
    bool multiSelect_ = false;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool checkboxes_ = false;
    TCustomImageList* largeImages_ = nullptr;
    TCustomImageList* smallImages_ = nullptr;
    TListItem* editing_ = nullptr;
    std::string editText_;
    EditBuffer editor_;
};

class TListView : public TCustomListView {
    QVR_CLASS(TListView, TCustomListView)

  public:
    using TCustomListView::TCustomListView;
};

}  // namespace platform
