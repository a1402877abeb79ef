/*
 * Registers the published properties and events of the test classes in TestClasses.h and
 * implements their out-of-line members. Each QVR_PUBLISHED block lists properties by name, passing
 * an explicit type info where the getter's type is not enough: enumeration names, a caption string
 * type, color and cursor identifiers. Class-typed properties go through Object and handlers
 * through Event. TTestControl follows a buddy component through free notifications, while
 * TTestColumn reports its changes through Changed, and TTestColumns records every Update it
 * receives.
 */
#include "tests/platform/vcl/TestClasses.h"

#include "platform/vcl/PropertyBuilder.h"

namespace testclasses {
namespace {

// Built once, on first use; the order of the names gives each enumerator its value and matches
// TAlign in the header, so "alTop" is 1.
const TypeInfo& AlignType() {
    static const TypeInfo type =
        EnumerationType("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return type;
}

// A long-string type named TCaption, so Caption reports that type name.
const TypeInfo& CaptionType() {
    static const TypeInfo type{"TCaption", tkLString, {}, nullptr};
    return type;
}

}  // namespace

QVR_PUBLISHED(TTestControl, p) {
    p.Property("Caption", CaptionType(), &TTestControl::Caption, &TTestControl::SetCaption);
    // A null setter makes Hint published read-only.
    p.Property("Hint", &TTestControl::Hint, nullptr);
    p.Property("Color", ColorType(), &TTestControl::Color, &TTestControl::SetColor);
    p.Property("Cursor", CursorType(), &TTestControl::Cursor, &TTestControl::SetCursor);
    p.Property("Visible", &TTestControl::Visible, &TTestControl::SetVisible);
    p.Property("Align", AlignType(), &TTestControl::Align, &TTestControl::SetAlign);
    p.Property("Ratio", &TTestControl::Ratio, &TTestControl::SetRatio);
    p.Property("Big", &TTestControl::Big, &TTestControl::SetBig);
    p.Property("Value", &TTestControl::Value, &TTestControl::SetValue);
    // The setters copy through Assign into the owned font and list, so the control never takes the
    // passed object.
    p.Object("Font", &TTestControl::Font, &TTestControl::SetFont);
    p.Object("Items", &TTestControl::Items, &TTestControl::SetItems);
    p.Event("OnClick", &TTestControl::OnClick);
    p.Event("OnClose", &TTestControl::OnClose);
}

TTestControl::TTestControl(TComponent* owner) : TComponent(owner) {}

// Unregisters from the old buddy before switching, so only the current buddy will notify this
// control; null just drops the old one.
void TTestControl::SetBuddy(TComponent* buddy) {
    if (buddy_) buddy_->RemoveFreeNotification(this);
    buddy_ = buddy;
    if (buddy_) buddy_->FreeNotification(this);
}

// After the base handling, the buddy pointer is cleared once that component is being removed, so
// Buddy() never returns a freed component.
void TTestControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == buddy_) buddy_ = nullptr;
}

QVR_PUBLISHED(TTestButton, p) {
    p.Property("Default", &TTestButton::Default, &TTestButton::SetDefault);
    // Caption is published again with the plain string type under the name already in the parent's
    // list.
    p.Property("Caption", StringType(), &TTestButton::Caption, &TTestButton::SetCaption);
}

QVR_PUBLISHED(TLoggedComponent, p) {}

TLoggedComponent::TLoggedComponent(TComponent* owner, std::string name, std::vector<std::string>& log)
    : TComponent(owner), log_(log) {
    SetName(name);
}

// The entry is written before Destroying() is called, so "!" appears only when csDestroying was
// already set before this destructor ran.
TLoggedComponent::~TLoggedComponent() {
    log_.push_back("~" + Name() + (ComponentState().Contains(csDestroying) ? "!" : ""));
    Destroying();
}

void TLoggedComponent::Loaded() {
    TComponent::Loaded();
    log_.push_back("Loaded " + Name());
}

QVR_PUBLISHED(TTestTitle, p) {
    p.Property("Caption", &TTestTitle::Caption, &TTestTitle::SetCaption);
}

// Only another title's caption is copied; any other source goes to TPersistent::Assign.
void TTestTitle::Assign(const TPersistent& source) {
    if (const auto* title = dynamic_cast<const TTestTitle*>(&source)) {
        caption_ = title->caption_;
        return;
    }
    TPersistent::Assign(source);
}

QVR_PUBLISHED(TTestColumn, p) {
    p.Property("FieldName", &TTestColumn::FieldName, &TTestColumn::SetFieldName);
    p.Object("Title", &TTestColumn::Title, &TTestColumn::SetTitle);
}

// Changed(false) reports a change to this item alone, not to the whole collection.
void TTestColumn::SetFieldName(const std::string& name) {
    fieldName_ = name;
    Changed(false);
}

// Copies the field name and the title's contents, then reports a single change.
void TTestColumn::Assign(const TPersistent& source) {
    if (const auto* column = dynamic_cast<const TTestColumn*>(&source)) {
        fieldName_ = column->fieldName_;
        title_->Assign(*column->title_);
        Changed(false);
        return;
    }
    TCollectionItem::Assign(source);
}

QVR_PUBLISHED(TTestColumns, p) {}

// A null item stands for the whole collection and is recorded as "*"; otherwise the static_cast
// relies on the collection holding only TTestColumn items, as its constructor sets.
void TTestColumns::Update(TCollectionItem* item) {
    updates.push_back(item ? static_cast<TTestColumn*>(item)->FieldName() : "*");
}

}  // namespace testclasses
