/*
 * Publishes the quick-locate texts and font as properties, and copies them between objects of the
 * same kind. Each text set lists its strings once, in a table of name and member-pointer pairs;
 * that one table drives both publishing (PublishTexts) and copying (CopyTexts), so a new text
 * needs a field and a table row. TQvUserIntl owns its font and both text sets, and its setters
 * copy into them instead of keeping the pointer passed in.
 */
#include "framework/query/QvUserIntl.h"

#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"

#include <array>

namespace framework {
namespace {

// One published text: its property name and the string member it reads and writes.
template <class Set>
struct TextSlot {
    const char* name;
    std::string Set::*member;
};

constexpr std::array<TextSlot<TQvUserMessages>, 2> kMessageTexts = {{
    {"SearchedTextBlank", &TQvUserMessages::SearchedTextBlank},
    {"SearchedTextNotFound", &TQvUserMessages::SearchedTextNotFound},
}};

// The array size is fixed at 14: an extra initializer fails to compile, and a missing one would
// leave a null slot that PublishTexts would still publish.
constexpr std::array<TextSlot<TQvUserDialogInfo>, 14> kDialogTexts = {{
    {"BtnClose", &TQvUserDialogInfo::BtnClose},
    {"BtnNext", &TQvUserDialogInfo::BtnNext},
    {"ChkCaseSentitive", &TQvUserDialogInfo::ChkCaseSentitive},
    {"ChkSmartMatch", &TQvUserDialogInfo::ChkSmartMatch},
    {"ChkWholeWords", &TQvUserDialogInfo::ChkWholeWords},
    {"GrpDirection", &TQvUserDialogInfo::GrpDirection},
    {"GrpFields", &TQvUserDialogInfo::GrpFields},
    {"GrpOptions", &TQvUserDialogInfo::GrpOptions},
    {"GrpOrigin", &TQvUserDialogInfo::GrpOrigin},
    {"LblSearchText", &TQvUserDialogInfo::LblSearchText},
    {"RbBackward", &TQvUserDialogInfo::RbBackward},
    {"RbForward", &TQvUserDialogInfo::RbForward},
    {"RbFromBeginning", &TQvUserDialogInfo::RbFromBeginning},
    {"RbFromCursor", &TQvUserDialogInfo::RbFromCursor},
}};

// The texts are shown on screen, so they are published as captions: the language files reach them as
// "UserDialogInfo.BtnNext" of the form's TQvUserIntl.
template <class Set, size_t N>
void PublishTexts(platform::PropertyBuilder<Set>& builder, const std::array<TextSlot<Set>, N>& slots) {
    for (const TextSlot<Set>& slot : slots) {
        // Each lambda keeps its own copy of the member pointer, which is independent of the loop
        // variable.
        const auto member = slot.member;
        builder.Property(
            slot.name, platform::CaptionType(), [member](const Set& set) { return set.*member; },
            [member](Set& set, const std::string& text) { set.*member = text; });
    }
}

// The texts of `source` when it is a text set of the same kind; nullptr (and nothing copied) otherwise.
template <class Set, size_t N>
const Set* CopyTexts(Set& target, const platform::TPersistent& source,
                     const std::array<TextSlot<Set>, N>& slots) {
    // A source of any other type gives nullptr, and the target stays as it was.
    const auto* set = dynamic_cast<const Set*>(&source);
    if (set)
        for (const TextSlot<Set>& slot : slots) target.*slot.member = set->*slot.member;
    return set;
}

}  // namespace

QVR_PUBLISHED(TQvUserMessages, p) {
    // DataSetMissing is not in the table, so it is neither published nor copied by CopyTexts.
    PublishTexts(p, kMessageTexts);
}

void TQvUserMessages::Assign(const platform::TPersistent& source) {
    const TQvUserMessages* messages = CopyTexts(*this, source, kMessageTexts);
    // Sources of other types go to the base Assign.
    if (!messages) return TPersistent::Assign(source);
    // Copied separately because CopyTexts only covers the table's texts.
    DataSetMissing = messages->DataSetMissing;
}

QVR_PUBLISHED(TQvUserDialogInfo, p) {
    PublishTexts(p, kDialogTexts);
}

void TQvUserDialogInfo::Assign(const platform::TPersistent& source) {
    if (!CopyTexts(*this, source, kDialogTexts)) TPersistent::Assign(source);
}

QVR_PUBLISHED(TQvUserIntl, p) {
    // The setters copy into the owned objects, so the pointers these getters return stay the same
    // for the component's lifetime.
    p.Object("DialogFont", &TQvUserIntl::DialogFont, &TQvUserIntl::SetDialogFont);
    p.Object("UserDialogInfo", &TQvUserIntl::UserDialogInfo, &TQvUserIntl::SetUserDialogInfo);
    p.Object("UserMessages", &TQvUserIntl::UserMessages, &TQvUserIntl::SetUserMessages);
}

TQvUserIntl::TQvUserIntl(platform::TComponent* owner)
    : TComponent(owner),
      dialogFont_(std::make_unique<platform::TFont>()),
      messages_(std::make_unique<TQvUserMessages>()),
      dialogInfo_(std::make_unique<TQvUserDialogInfo>()) {
    // Only the size is set here; everything else keeps TFont's defaults.
    dialogFont_->SetSize(9);
}

TQvUserIntl::~TQvUserIntl() = default;

void TQvUserIntl::SetDialogFont(platform::TFont* font) {
    // A null font is ignored, and the caller keeps ownership of the font it passed.
    if (font) dialogFont_->Assign(*font);
}

void TQvUserIntl::SetUserMessages(TQvUserMessages* messages) {
    if (messages) messages_->Assign(*messages);
}

void TQvUserIntl::SetUserDialogInfo(TQvUserDialogInfo* info) {
    if (info) dialogInfo_->Assign(*info);
}

void TQvUserIntl::Assign(const platform::TPersistent& source) {
    const auto* intl = dynamic_cast<const TQvUserIntl*>(&source);
    if (!intl) return TComponent::Assign(source);
    SetDialogFont(intl->DialogFont());
    SetUserMessages(intl->UserMessages());
    SetUserDialogInfo(intl->UserDialogInfo());
}

}  // namespace framework
