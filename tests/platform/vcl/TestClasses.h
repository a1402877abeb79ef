#pragma once
// Small classes declared the way the component classes of the framework are: a class name and a
// parent, published properties of every kind, events and a component reference.

#include "platform/vcl/Collection.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/StringList.h"

#include <memory>
#include <string>
#include <vector>

namespace testclasses {

using namespace platform;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = Event<"TCloseEvent", TObject*, TCloseAction&>;

class TTestControl : public TComponent {
    QVR_CLASS(TTestControl, TComponent)

  public:
    explicit TTestControl(TComponent* owner);
    /// Lets go of its buddy, which touches the buddy: a dangling reference would show here.
    ~TTestControl() override { SetBuddy(nullptr); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    const std::string& Hint() const { return hint_; }  // published read-only
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align) { align_ = align; }
    double Ratio() const { return ratio_; }
    void SetRatio(double ratio) { ratio_ = ratio; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t big) { big_ = big; }
    const Variant& Value() const { return value_; }
    void SetValue(const Variant& value) { value_ = value; }
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* font) { font_->Assign(*font); }
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* items) { items_->Assign(*items); }
    /// A reference to another component, cleared when that one goes away.
    TComponent* Buddy() const { return buddy_; }
    void SetBuddy(TComponent* buddy);

    TNotifyEvent OnClick;
    TCloseEvent OnClose;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    std::string caption_;
    std::string hint_ = "read only";
    TColor color_ = clBtnFace;
    TCursor cursor_ = crDefault;
    bool visible_ = true;
    TAlign align_ = alNone;
    double ratio_ = 0;
    int64_t big_ = 0;
    Variant value_;
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    std::unique_ptr<TStringList> items_ = std::make_unique<TStringList>();
    TComponent* buddy_ = nullptr;
};

/// Adds a property and publishes Caption again, which keeps its place in the list.
class TTestButton : public TTestControl {
    QVR_CLASS(TTestButton, TTestControl)

  public:
    using TTestControl::TTestControl;
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }

  private:
    bool default_ = false;
};

/// Records its destruction ("~name", with "!" when it was already marked csDestroying) and Loaded
/// in a shared log.
class TLoggedComponent : public TComponent {
    QVR_CLASS(TLoggedComponent, TComponent)

  public:
    TLoggedComponent(TComponent* owner, std::string name, std::vector<std::string>& log);
    ~TLoggedComponent() override;

  protected:
    void Loaded() override;

  private:
    std::vector<std::string>& log_;
};

class TTestTitle : public TPersistent {
    QVR_CLASS(TTestTitle, TPersistent)

  public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    void Assign(const TPersistent& source) override;

  private:
    std::string caption_;
};

/// A grid column: its title is a class property, so paths like Items_3.Title.Caption walk through it.
class TTestColumn : public TCollectionItem {
    QVR_CLASS(TTestColumn, TCollectionItem)

  public:
    using TCollectionItem::TCollectionItem;
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    TTestTitle* Title() const { return title_.get(); }
    void SetTitle(TTestTitle* title) { title_->Assign(*title); }
    void Assign(const TPersistent& source) override;

  private:
    std::string fieldName_;
    std::unique_ptr<TTestTitle> title_ = std::make_unique<TTestTitle>();
};

/// Collects the Update calls an owner would act on.
class TTestColumns : public TCollection {
    QVR_CLASS(TTestColumns, TCollection)

  public:
    explicit TTestColumns(TPersistent* owner) : TCollection(TTestColumn::StaticClass(), owner) {}
    TTestColumn* Column(int index) const { return static_cast<TTestColumn*>(Items(index)); }

    /// One entry per Update: the item's field name, or "*" for the whole collection.
    std::vector<std::string> updates;

  protected:
    void Update(TCollectionItem* item) override;
};

}  // namespace testclasses
