#pragma once
// A data module stand-in for the field text handlers: it records the coded errors and lookup calls,
// answers system parameters and converts texts as a test sets up; and a dataset in edit state with
// one string, date or number field for every kind of handler.

#include "framework/data/RadicalFieldText.h"
#include "platform/db/ClientDataSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework::test {

class RecordingHost : public TFieldTextHost {
  public:
    struct Lookup {
        std::string table;
        int32_t windowNo;
        bool flagA;
        bool flagB;
        platform::Variant conditions;
    };

    int style = 1;
    std::string separator = "/";
    platform::TDateTime today = platform::EncodeDate(2024, 5, 5);
    std::vector<std::string> errors;
    std::vector<std::vector<platform::Variant>> errorArgs;
    std::map<std::string, std::string, std::less<>> sysParams;
    std::vector<Lookup> lookups;
    platform::Variant lookupAnswer;
    std::function<std::string(const std::string&)> toScreen = [](const std::string& s) { return s; };
    std::function<std::string(const std::string&)> toDesign = [](const std::string& s) { return s; };
    std::function<std::optional<std::string>(const std::string&)> unstorable = [](const std::string&) {
        return std::optional<std::string>();
    };
    std::optional<int> decimals;
    std::optional<TDigitDefinition> digits;

    int DateStyle() const override { return style; }
    std::string DateSeparator() const override { return separator; }
    platform::TDateTime CurrentDate() const override { return today; }
    void ShowError(std::string_view code, const std::vector<platform::Variant>& args) override;
    std::string SysValue(std::string_view name) const override;
    platform::Variant OpenF2Window(std::string_view table, int32_t windowNo, bool flagA, bool flagB,
                                   const platform::Variant& conditions) override;
    std::string DesignToScreen(const std::string& text) const override { return toScreen(text); }
    std::string ScreenToDesign(const std::string& text) const override { return toDesign(text); }
    std::optional<std::string> UnstorableCharacter(const std::string& text) const override {
        return unstorable(text);
    }
    std::optional<int> RegisteredDecimals(const platform::TField&) const override { return decimals; }
    std::optional<TDigitDefinition> DigitDefinition(const platform::TField&) const override { return digits; }
};

/// Fields: D string(8) compact date, DT string(17) compact date-time, DDATE date, DTIME date-time,
/// TM string(4), DAY and MON string(2), MD string(4), YM string(6), YR string(4), SECS integer,
/// PCT and AMT float, QTY integer, NAME and CODE string(10). One row, being edited, all null.
class FieldTextTest : public ::testing::Test {
  protected:
    FieldTextTest();

    platform::TField& Field(const char* name) const;
    /// Attaches the published handler `handler` to the field.
    platform::TField& Bind(const char* field, std::string_view handler);
    /// Types `text` into the field (its entry handler runs). The stored value as text (a date
    /// field's as YYYYMMDD, null as ""), or "E:" + the code of a refused entry; a refused entry
    /// must end silently and leave the field as it was.
    std::string Enter(const char* field, const std::string& text);
    /// Writes `value` as the field's value (its validation handler runs); as Enter.
    std::string Assign(const char* field, const std::string& value);
    /// The display text.
    std::string Shown(const char* field) const;

    RecordingHost host_;
    TFieldTextHandlers handlers_{host_};
    std::unique_ptr<platform::TClientDataSet> dataSet_;

  private:
    std::string Outcome(platform::TField& field, const std::function<void()>& write);
};

}  // namespace framework::test
