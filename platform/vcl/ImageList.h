#pragma once
// Image lists, Delphi's TCustomImageList and TImageList: numbered images of one size that menus, tool
// bars and list views refer to by ImageIndex.

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Component.h"

#include <cstdint>
#include <vector>

namespace platform {

class TCustomImageList : public TComponent {
    QVR_CLASS(TCustomImageList, TComponent)

  public:
    /// 16 by 16 images.
    explicit TCustomImageList(TComponent* owner);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    /// Changing the size clears the list.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    int Count() const { return static_cast<int>(images_.size()); }

    /// Adds the images of a strip: as many images as the strip is wide in image widths, each cut to the
    /// list's size. Returns the index of the first one, -1 when the strip holds none.
    int Add(const TBitmap& strip);
    /// Appends copies of another list's images.
    void AddImages(const TCustomImageList& other);
    /// Copies image `index` into `bitmap`; false for a bad index.
    bool GetBitmap(int index, TBitmap& bitmap) const;
    void Clear() { images_.clear(); }

  private:
    int32_t width_ = 16;
    int32_t height_ = 16;
    std::vector<std::vector<TColor>> images_;
};

class TImageList : public TCustomImageList {
    QVR_CLASS(TImageList, TCustomImageList)

  public:
    using TCustomImageList::TCustomImageList;
};

}  // namespace platform
