/*
 * Implements the host's default services, binding the published field text handlers by name, the
 * code-page handlers of string fields and the masks in the host's style. A table pairs each name
 * with a member pointer whose type tells its event. FieldHandler finds the entry and wraps the
 * member in a TMethod tied to this object and labelled with owner and name. BindFieldHandler
 * stores that TMethod in the field's matching event.
 */
#include "framework/data/RadicalFieldText.h"

#include "framework/data/MessageFormat.h"
#include "framework/data/RadicalEditMasks.h"
#include "framework/data/RadicalFieldText_p.h"
#include "framework/language/LangMessage.h"
#include "platform/core/CodePage.h"
#include "platform/core/CodeText.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"

#include <functional>
#include <variant>

namespace framework {

using platform::TField;

// Default host services: today's date comes from the platform, and there is no registered
// decimals, digit definition, key status or unstorable character, so a host overrides only what it
// supports.
platform::TDateTime TFieldTextHost::CurrentDate() const {
    return platform::Date();
}

std::optional<int> TFieldTextHost::RegisteredDecimals(const TField&) const {
    return std::nullopt;
}

std::optional<TDigitDefinition> TFieldTextHost::DigitDefinition(const TField&) const {
    return std::nullopt;
}

bool TFieldTextHost::IsKeyField(const TField&) const {
    return false;
}

std::optional<std::string> TFieldTextHost::UnstorableCharacter(const std::string&) const {
    return std::nullopt;
}

namespace {

using GetTextHandler = void (TFieldTextHandlers::*)(TField*, std::string&, bool);
using SetTextHandler = void (TFieldTextHandlers::*)(TField*, const std::string&);
using ValidateHandler = void (TFieldTextHandlers::*)(TField*);

// One row of the published table: the name a form binds by, and the member pointer whose
// alternative tells which field event it serves.
struct PublishedHandler {
    std::string_view name;
    std::variant<GetTextHandler, SetTextHandler, ValidateHandler> member;
};

using H = TFieldTextHandlers;
// BarCodeFieldSetText, CostFieldSetText and ProviderFieldSetText take extra arguments that fit
// none of the three signatures, so they cannot be bound by name.
constexpr PublishedHandler kPublished[] = {
    {"DateFieldGetText", &H::DateFieldGetText},
    {"DateTimeFieldGetText", &H::DateTimeFieldGetText},
    {"TimeFieldGetText", &H::TimeFieldGetText},
    {"MDFieldGetText", &H::MDFieldGetText},
    {"YMFieldGetText", &H::YMFieldGetText},
    {"YearFieldGetText", &H::YearFieldGetText},
    {"SecondFldGetText", &H::SecondFldGetText},
    {"PercentFieldGetText", &H::PercentFieldGetText},
    {"DOGetText", &H::DOGetText},
    {"DateFieldSetText", &H::DateFieldSetText},
    {"TimeFieldSetText", &H::TimeFieldSetText},
    {"DayFieldSetText", &H::DayFieldSetText},
    {"MonthFieldSetText", &H::MonthFieldSetText},
    {"MDFieldSetText", &H::MDFieldSetText},
    {"YMFieldSetText", &H::YMFieldSetText},
    {"YearFieldSetText", &H::YearFieldSetText},
    {"SecondFldSetText", &H::SecondFldSetText},
    {"PercentFieldSetText", &H::PercentFieldSetText},
    {"DOSetText", &H::DOSetText},
    {"NumberFieldSetText", &H::NumberFieldSetText},
    {"CustomerFieldSetText", &H::CustomerFieldSetText},
    {"DateFieldValidate", &H::DateFieldValidate},
    {"TimeFieldValidate", &H::TimeFieldValidate},
    {"DayFieldValidate", &H::DayFieldValidate},
    {"MonthFieldValidate", &H::MonthFieldValidate},
    {"MDFieldValidate", &H::MDFieldValidate},
    {"YMFieldValidate", &H::YMFieldValidate},
};

const PublishedHandler* FindPublished(std::string_view name) {
    for (const PublishedHandler& handler : kPublished)
        if (handler.name == name) return &handler;
    return nullptr;
}

/// A member handler bound to `self` as a method named `name` that belongs to `owner`.
template <class... Args>
platform::TMethod BindMember(const void* owner, std::string_view name, TFieldTextHandlers* self,
                             void (TFieldTextHandlers::*member)(Args...)) {
    // The std::function captures self and the member pointer, so a call on the TMethod runs the
    // member on this handler object with the event's arguments.
    return platform::TMethod::Bind<Args...>(
        owner, std::string(name),
        std::function<void(Args...)>([self, member](Args... args) { (self->*member)(args...); }));
}

}  // namespace

TFieldTextHandlers::TFieldTextHandlers(TFieldTextHost& host, const void* methodOwner)
    : host_(host), methodOwner_(methodOwner ? methodOwner : this) {}

std::vector<std::string_view> TFieldTextHandlers::HandlerNames() {
    std::vector<std::string_view> names;
    for (const PublishedHandler& handler : kPublished) names.push_back(handler.name);
    return names;
}

// std::visit hands BindMember the member pointer with its exact type, from which the event's
// arguments are deduced. The const_cast is needed because the bound handlers are non-const
// members.
platform::TMethod TFieldTextHandlers::FieldHandler(std::string_view name) const {
    const PublishedHandler* published = FindPublished(name);
    if (!published) return {};
    auto* self = const_cast<TFieldTextHandlers*>(this);
    return std::visit([&](auto member) { return BindMember(methodOwner_, published->name, self, member); },
                      published->member);
}

// The event is chosen from the entry's alternative, so a get-text handler always lands on
// OnGetText. Any handler already on that event is replaced.
bool TFieldTextHandlers::BindFieldHandler(TField& field, std::string_view name) const {
    const PublishedHandler* published = FindPublished(name);
    if (!published) return false;
    const platform::TMethod method = FieldHandler(name);
    if (std::holds_alternative<GetTextHandler>(published->member))
        field.OnGetText = method;
    else if (std::holds_alternative<SetTextHandler>(published->member))
        field.OnSetText = method;
    else
        field.OnValidate = method;
    return true;
}

// The error is shown through the host and then aborts, so no code after a Reject call runs.
void TFieldTextHandlers::Reject(std::string_view code, const std::vector<platform::Variant>& args) const {
    host_.ShowError(code, args);
    platform::Abort();
}

// ---- code-page conversion of string fields

void TFieldTextHandlers::DOGetText(TField* sender, std::string& text, bool) {
    // The value, not Text: Text would come back here.
    text = host_.DesignToScreen(field_text::ValueText(*sender));
}

// The character check runs on the screen text before any conversion, so a refused entry stores
// nothing. The message comes from a language entry with a design-text default and is passed as a
// single composed text.
void TFieldTextHandlers::DOSetText(TField* sender, const std::string& text) {
    // A character the database cannot hold would come back as '?': the entry is refused instead.
    if (const std::optional<std::string> character = host_.UnstorableCharacter(text)) {
        const std::string message = host_.DesignToScreen(
            GetLangMessage(dtClient, "TdmRadical", "sUnstorableChar",
                           platform::DesignText("%s 含有无法保存的字符“%s”，请改用其他字符!")));
        Reject(field_text::kComposedText,
               {platform::Variant(FormatMessage(
                   message, {platform::Variant(sender->DisplayLabel()), platform::Variant(*character)}))});
    }
    // Key fields are normalised in the GB code page after conversion to design text; other fields
    // store the design text as it is.
    const std::string design = host_.ScreenToDesign(text);
    // " DIR", "DIR " and "ＤＩＲ" typed as a key are the code DIR, as the server stores it.
    field_text::StoreText(*sender, host_.IsKeyField(*sender)
                                       ? platform::NormalizedCode(design, platform::kCodePageGb)
                                       : design);
}

// ---- masks in the host's style

std::string TFieldTextHandlers::DateFieldEditMask() const {
    // Style and separator are read from the host on each call, so a changed company setting shows
    // in the next mask.
    return framework::DateFieldEditMask(host_.DateStyle(), host_.DateSeparator());
}

std::string TFieldTextHandlers::YMFieldEditMask() const {
    return framework::YMFieldEditMask(host_.DateStyle(), host_.DateSeparator());
}

std::string TFieldTextHandlers::MDFieldEditMask() const {
    return framework::MDFieldEditMask(host_.DateSeparator());
}

std::string TFieldTextHandlers::YearFieldEditMask() const {
    return framework::YearFieldEditMask(host_.DateStyle());
}

}  // namespace framework
