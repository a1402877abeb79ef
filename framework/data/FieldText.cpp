/*
 * Writes text into a dataset field on the framework's behalf. A scoped guard lifts the field's
 * read-only flag and restores it when the scope ends, also on an exception. The text goes in as
 * edit text for three numeric types when asked, whole for memo fields, and otherwise as a string
 * trimmed so that no double-byte character is cut in half.
 */
#include "framework/data/FieldText.h"

#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"

namespace framework {

namespace {

/// Clears a field's read-only flag for the life of the guard.
class WritableField {
  public:
    // The flag is read before it is cleared so that the destructor restores the earlier state, not
    // simply true.
    explicit WritableField(platform::TField& field) : field_(field), wasReadOnly_(field.ReadOnly()) {
        field_.SetReadOnly(false);
    }
    ~WritableField() { field_.SetReadOnly(wasReadOnly_); }
    WritableField(const WritableField&) = delete;
    WritableField& operator=(const WritableField&) = delete;

  private:
    platform::TField& field_;
    bool wasReadOnly_;
};

// Only these three types take edit text; every other type, numeric or not, is written as a string.
bool TakesEditText(platform::TFieldType type) {
    return type == platform::ftSmallint || type == platform::ftInteger || type == platform::ftFloat;
}

}  // namespace

std::string WithoutSplitCharacter(const std::string& text, int size) {
    const auto bytes = static_cast<size_t>(size);
    // A size of zero or less, or a text that fits, comes back unchanged.
    if (size <= 0 || text.size() <= bytes) return text;
    // Size 10 with a 12-byte text whose byte 9 is a lead byte gives the first 9 bytes; if byte 9
    // is not a lead byte, the field's own cut at 10 already ends on a character boundary.
    if (platform::ByteTypeAt(text, bytes - 1) != platform::ByteKind::Lead) return text;
    return text.substr(0, bytes - 1);
}

bool SetFieldText(platform::TField* field, const std::string& text, bool useEditText) {
    if (!field) return false;
    const WritableField writable(*field);
    // Memo fields take the whole text, with no cut at the field's size.
    if (useEditText && TakesEditText(field->DataType()))
        field->SetText(text);
    else if (field->DataType() == platform::ftMemo)
        field->SetAsString(text);
    else
        field->SetAsString(WithoutSplitCharacter(text, field->Size()));
    return true;
}

}  // namespace framework
