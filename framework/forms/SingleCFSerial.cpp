// Serial numbers for derived jobs: the next free number of the last key field under the record's
// other key values, dated by the record's date field or by today, as the validation service counts.
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

namespace framework {
namespace {

/// What the broker answers when the service gives no serial.
constexpr const char* kNoSerial = "unKnow";

bool IsDateKind(const platform::TField& field) {
    const platform::TFieldType type = field.DataType();
    return type == platform::ftDate || type == platform::ftDateTime;
}

bool IsCompactDate(const std::string& text) {
    return !text.empty() && IsValidCompactDate(text);
}

// The date a serial begins with: a date field's as YYYYMMDD; a text field's (its compact text, or the
// date it shows in the company's style) and today's in the company's style without separators,
// since the service counts digits only. A record whose date field holds no date has no serial yet.
std::string SerialDateText(const platform::TField* field, const std::string& today, int style,
                           const std::string& separator) {
    platform::TDateTime date = 0;
    if (!field) {
        // The server's date, as the window took it before the add; the workstation's without one.
        date = IsCompactDate(today) ? CompactToDate(today) : platform::Date();
    } else if (IsDateKind(*field)) {
        if (field->IsNull()) throw platform::Exception("the record has no date");
        return platform::FormatDateTime("yyyymmdd", field->AsDateTime());
    } else {
        const std::string stored = field->AsString();
        date = CompactToDate(IsCompactDate(stored) ? stored
                                                   : StyledTextToCompact(field->Text(), style, separator));
    }
    if (date == 0) throw platform::Exception("the record has no date");
    return DateToStyledText(style, "", date);
}

}  // namespace

void TfrmSingle::GetNextSerial(std::string& serial) {
    bool taken = false;
    try {
        TdmSingle* module = SingleModule();
        if (module) {
            const platform::TField* dateField = module->SerialDateField.empty()
                                                    ? nullptr
                                                    : module->cdsMain->FieldByName(module->SerialDateField);
            const std::string dateText = SerialDateText(dateField, module->Today, DateStyle, DateSeparator);
            Broker->NextSerialNo(*module->cdsMain, module->MainTable, serial, dateText, module->KeyFields());
            taken = serial != kNoSerial;
        }
    } catch (const std::exception&) {
        taken = false;
    }
    if (taken) return;
    serial = "unknown";
    Broker->ShowMsg("E", "000033");
}

}  // namespace framework
