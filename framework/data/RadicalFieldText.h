#pragma once
// The field text handlers every job data module offers: display, entry and validation handlers for
// dates, date-times, times, days, months, month-days, year-months, years, durations, percentages and
// numbers kept in the ERP's compact forms, the code-page handlers of string fields and the handlers
// that look a typed code up in a lookup window. The root data module publishes them by name so that
// forms and jobs bind them to fields.
//
// Entry handlers never store a value the user did not mean: a text that names no valid value ends
// with the kind's coded error and the silent abort (the field keeps the typed text), or stores the
// kind's neutral value (empty text, null, 0) where nothing usable was typed.

#include "platform/core/Variant.h"
#include "platform/vcl/Method.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TField;
}

namespace framework {

/// Total and decimal digits a numeric field may hold (the "NUMFD" digit definitions).
struct TDigitDefinition {
    int totalDigits = 0;
    int decimals = 0;
};

/// A year-month typed in date style `style` (month first in styles 2 and 3, Minguo years in 4 and 5)
/// in its stored form YYYYMM, as the year-month entry handler stores it but without checking year or
/// month; empty when a part is missing or the year is no number.
std::string StyledTextToYearMonth(std::string_view text, int style, std::string_view separator);

/// What the handlers need of the data module that publishes them.
class TFieldTextHost {
  public:
    virtual ~TFieldTextHost() = default;

    /// The company's date style, 1 to 5.
    virtual int DateStyle() const = 0;
    virtual std::string DateSeparator() const = 0;
    /// Today on this workstation (month-days are checked against the current year).
    virtual platform::TDateTime CurrentDate() const;
    /// Shows coded message `code` of kind "E".
    virtual void ShowError(std::string_view code, const std::vector<platform::Variant>& args = {}) = 0;
    /// A system parameter of the company ("SYS054", ...); empty when absent.
    virtual std::string SysValue(std::string_view name) const = 0;
    /// Opens lookup window `windowNo` on `table` and returns the user's choice (an array whose
    /// element 0 is the chosen row) or anything else when nothing was chosen.
    virtual platform::Variant OpenF2Window(std::string_view table, int32_t windowNo, bool flagA, bool flagB,
                                           const platform::Variant& conditions) = 0;
    /// The form's code converter, between design (GB) texts and the screen.
    virtual std::string DesignToScreen(const std::string& text) const = 0;
    virtual std::string ScreenToDesign(const std::string& text) const = 0;
    /// The first character of a screen text that cannot be stored, as the screen writes it; none by
    /// default.
    virtual std::optional<std::string> UnstorableCharacter(const std::string& screenText) const;
    /// The decimals registered for a numeric field; none by default.
    virtual std::optional<int> RegisteredDecimals(const platform::TField& field) const;
    /// The digit definition of a numeric field; none by default.
    virtual std::optional<TDigitDefinition> DigitDefinition(const platform::TField& field) const;
    /// Whether the field is part of the key of its table, whose codes are taken normalised; none by
    /// default.
    virtual bool IsKeyField(const platform::TField& field) const;
};

/// The published handlers. They read style, separator and services from the host at every call.
/// A handler bound to a field keeps a reference to this object: it must outlive the fields.
class TFieldTextHandlers {
  public:
    /// `methodOwner` is the object bound handlers belong to (the data module), so that a field's
    /// handler compares equal to FieldHandler() of the same name; nullptr: this object.
    explicit TFieldTextHandlers(TFieldTextHost& host, const void* methodOwner = nullptr);
    virtual ~TFieldTextHandlers() = default;
    TFieldTextHandlers(const TFieldTextHandlers&) = delete;
    TFieldTextHandlers& operator=(const TFieldTextHandlers&) = delete;

    // ---- binding by name

    /// The names of the handlers that can be bound to a field's events.
    static std::vector<std::string_view> HandlerNames();
    /// The published handler `name` as a method for OnGetText, OnSetText or OnValidate (as its kind
    /// says); unassigned for an unknown name.
    platform::TMethod FieldHandler(std::string_view name) const;
    /// Attaches handler `name` to the field's event of its kind; false for an unknown name.
    bool BindFieldHandler(platform::TField& field, std::string_view name) const;

    // ---- display handlers (OnGetText)

    void DateFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void DateTimeFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void TimeFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void MDFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void YMFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void YearFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void SecondFldGetText(platform::TField* sender, std::string& text, bool displayText);
    void PercentFieldGetText(platform::TField* sender, std::string& text, bool displayText);
    void DOGetText(platform::TField* sender, std::string& text, bool displayText);

    // ---- entry handlers (OnSetText)

    void DateFieldSetText(platform::TField* sender, const std::string& text);
    void TimeFieldSetText(platform::TField* sender, const std::string& text);
    void DayFieldSetText(platform::TField* sender, const std::string& text);
    void MonthFieldSetText(platform::TField* sender, const std::string& text);
    void MDFieldSetText(platform::TField* sender, const std::string& text);
    void YMFieldSetText(platform::TField* sender, const std::string& text);
    void YearFieldSetText(platform::TField* sender, const std::string& text);
    void SecondFldSetText(platform::TField* sender, const std::string& text);
    void PercentFieldSetText(platform::TField* sender, const std::string& text);
    /// Key fields (TFieldTextHost::IsKeyField) take the text as a normalised code.
    void DOSetText(platform::TField* sender, const std::string& text);
    /// Numeric fields: rounds to the registered decimals and keeps the value within the field's
    /// digit definition (errors "100280" / "100288", 0 stored).
    void NumberFieldSetText(platform::TField* sender, const std::string& text);

    // ---- validation handlers (OnValidate)

    void DateFieldValidate(platform::TField* sender);
    void TimeFieldValidate(platform::TField* sender);
    void DayFieldValidate(platform::TField* sender);
    void MonthFieldValidate(platform::TField* sender);
    void MDFieldValidate(platform::TField* sender);
    void YMFieldValidate(platform::TField* sender);

    // ---- lookup on entry, called by a job's own entry handlers
    //
    // System parameter "1" stores the typed code as it stands, "2" opens window number + 1, other
    // values the window itself (item codes: only "3"; any other value stores nothing).

    void BarCodeFieldSetText(platform::TField* sender, const std::string& text,
                             const platform::Variant& conditions = {}, int32_t windowNo = 63,
                             std::string_view table = "INVMB");
    void CostFieldSetText(platform::TField* sender, const std::string& text,
                          const platform::Variant& conditions = {}, int32_t windowNo = 66,
                          std::string_view table = "ACTMA");
    void CustomerFieldSetText(platform::TField* sender, const std::string& text);
    void ProviderFieldSetText(platform::TField* sender, const std::string& text, int32_t windowNo);

    // ---- edit masks and formats in the host's date style and separator

    std::string DateFieldEditMask() const;
    std::string YMFieldEditMask() const;
    std::string MDFieldEditMask() const;
    std::string YearFieldEditMask() const;

  protected:
    TFieldTextHost& Host() const { return host_; }

  private:
    enum class LookupKind { BarCode, Cost, Customer, Provider };

    /// Shows error `code` and ends the entry silently.
    [[noreturn]] void Reject(std::string_view code, const std::vector<platform::Variant>& args = {}) const;
    std::string StyledDateOf(const platform::TField& field, bool withTime) const;
    bool IsValidMonthDay(std::string_view monthDay) const;
    void LookupOnEntry(LookupKind kind, platform::TField& field, const std::string& text,
                       const platform::Variant& conditions, int32_t windowNo, std::string_view table);
    platform::Variant LookupConditions(LookupKind kind, const std::string& text,
                                       const platform::Variant& conditions) const;

    TFieldTextHost& host_;
    const void* methodOwner_;
};

}  // namespace framework
