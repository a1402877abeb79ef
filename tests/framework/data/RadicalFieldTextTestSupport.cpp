/*
 * Provides the support for the field text tests: a host that records what it would otherwise show,
 * and a fixture that drives the handlers. The host keeps each coded error with its arguments and
 * each lookup call, and answers from public members that a test sets. FieldTextTest builds a
 * one-row client dataset in edit state, binds named handlers to its fields through handlers_, and
 * turns each write into a string that can be compared. Enter and Assign both go through Outcome,
 * which catches the EAbort of a refused entry and checks that exactly one error was shown and that
 * the value did not change.
 */
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"

namespace framework::test {

using platform::TField;
using platform::Variant;

// errors and errorArgs grow together, so entry i of each belongs to the same call.
void RecordingHost::ShowError(std::string_view code, const std::vector<Variant>& args) {
    errors.emplace_back(code);
    errorArgs.push_back(args);
}

std::string RecordingHost::SysValue(std::string_view name) const {
    // The transparent std::less<> comparator lets a string_view be looked up without building a
    // string. A name that is not present answers an empty string.
    const auto found = sysParams.find(name);
    return found == sysParams.end() ? std::string() : found->second;
}

Variant RecordingHost::OpenF2Window(std::string_view table, int32_t windowNo, bool flagA, bool flagB,
                                    const Variant& conditions) {
    // Every call is recorded, and every call is answered with the same canned lookupAnswer.
    lookups.push_back({std::string(table), windowNo, flagA, flagB, conditions});
    return lookupAnswer;
}

FieldTextTest::FieldTextTest() : dataSet_(std::make_unique<platform::TClientDataSet>(nullptr)) {
    using namespace platform;
    dataSet_->SetName("cdsMain");
    TFieldDefs& defs = *dataSet_->FieldDefs();
    // The string fields come first, with their sizes, and then the typed fields. All definitions
    // have to exist before CreateDataSet builds the table.
    for (auto [name, size] : {std::pair{"D", 8},
                              {"DT", 17},
                              {"TM", 4},
                              {"DAY", 2},
                              {"MON", 2},
                              {"MD", 4},
                              {"YM", 6},
                              {"YR", 4},
                              {"NAME", 10},
                              {"CODE", 10}})
        defs.Add(name, ftString, size);
    defs.Add("DDATE", ftDate);
    defs.Add("DTIME", ftDateTime);
    defs.Add("SECS", ftInteger);
    defs.Add("PCT", ftFloat);
    defs.Add("AMT", ftFloat);
    defs.Add("QTY", ftInteger);
    dataSet_->CreateDataSet();
    // Append and Post leave one stored row with every field null. Edit then puts that row back in
    // edit state, so tests can write to it without calling Edit themselves.
    dataSet_->Append();
    dataSet_->Post();
    dataSet_->Edit();
}

TField& FieldTextTest::Field(const char* name) const {
    return *dataSet_->FieldByName(name);
}

TField& FieldTextTest::Bind(const char* field, std::string_view handler) {
    // A failed binding is recorded as a test failure, but the field is still returned, so chained
    // calls such as SetDisplayLabel still run.
    EXPECT_TRUE(handlers_.BindFieldHandler(Field(field), handler)) << handler;
    return Field(field);
}

std::string FieldTextTest::Outcome(TField& field, const std::function<void()>& write) {
    // Only errors is cleared here, so the count check below sees just the messages from this
    // write.
    host_.errors.clear();
    const Variant before = field.Value();
    try {
        write();
    } catch (const platform::EAbort&) {
        EXPECT_EQ(host_.errors.size(), 1u) << "a refused entry shows one message";
        EXPECT_TRUE(field.Value().IsNull() ? before.IsNull() : field.Value() == before)
            << "the field changed";
        // A refusal with no recorded code yields "E:?".
        return "E:" + (host_.errors.empty() ? std::string("?") : host_.errors.back());
    }
    // Only platform::EAbort is caught; any other exception reaches the test. Date and date-time
    // fields are compared as yyyymmdd, which leaves out the time part. Other fields are compared
    // by their string value, and null by an empty string.
    const bool dateKind = field.DataType() == platform::ftDate || field.DataType() == platform::ftDateTime;
    if (field.IsNull()) return {};
    return dateKind ? platform::FormatDateTime("yyyymmdd", field.AsDateTime()) : field.AsString();
}

std::string FieldTextTest::Enter(const char* field, const std::string& text) {
    TField& target = Field(field);
    return Outcome(target, [&] { target.SetText(text); });
}

std::string FieldTextTest::Assign(const char* field, const std::string& value) {
    TField& target = Field(field);
    return Outcome(target, [&] { target.SetAsString(value); });
}

std::string FieldTextTest::Shown(const char* field) const {
    return Field(field).DisplayText();
}

}  // namespace framework::test
