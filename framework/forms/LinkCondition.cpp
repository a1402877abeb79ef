/*
 * Picks the link definition row a record follows and builds the SQL condition the linked job
 * starts with. ChooseLinkRow reads the answer rows by position through Column, so a row that is
 * not an array, or is too short, gives empty fields instead of failing. It keeps only a
 * discriminator match when the first row names a discriminator field. BuildLinkCondition then
 * chooses one of four condition shapes, depending on whether the two source fields are the same
 * and whether the two target fields are the same, and quotes every value with QuotedSqlText.
 */
#include "framework/forms/LinkCondition.h"

#include "framework/data/FieldText.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"

namespace framework {
namespace {

using platform::Variant;

// Columns of an answer row, in the order of the field list.
enum LinkColumn {
    kKey,
    kDiscriminatorField,
    kSourceA,
    kSourceB,
    kProgram,
    kTargetX,
    kTargetY,
    kSeparator,
    kDiscriminator
};

std::string Column(const Variant& row, LinkColumn column) {
    // Gives an empty text for a non-array row or a column past its end. For example, a row with
    // bounds 0..3 read at kProgram (4) gives "" because 3 - 0 < 4.
    if (!row.IsArray() || row.HighBound() - row.LowBound() < column) return {};
    return row.GetElement({row.LowBound() + column}).ToStr();
}

bool Blank(const std::string& text) {
    return platform::TrimmedView(text).empty();
}

// The most of a value a joined condition compares: 15 bytes, no double-byte character split.
constexpr int kJoinedValueBytes = 15;

}  // namespace

std::optional<TLinkRow> ChooseLinkRow(const Variant& rows,
                                      const std::function<std::string(const std::string&)>& valueOf) {
    // An empty answer or one that is not an array chooses no row.
    if (!rows.IsArray() || rows.HighBound() < rows.LowBound()) return std::nullopt;
    std::optional<Variant> chosen = rows.GetElement({rows.LowBound()});
    // Only the first row's MR003 decides whether rows are matched on a discriminator; the other
    // rows' MR003 is never read.
    const std::string discriminatorField = platform::Trim(Column(*chosen, kDiscriminatorField));
    if (!discriminatorField.empty()) {
        const std::string value = valueOf(discriminatorField);
        chosen.reset();
        // The loop stops at the first match, because `chosen` becomes set. A row whose MR010 is
        // blank never matches, even when the record's value is blank too.
        for (int i = rows.LowBound(); i <= rows.HighBound() && !chosen; ++i) {
            Variant row = rows.GetElement({i});
            const std::string wanted = platform::Trim(Column(row, kDiscriminator));
            if (!wanted.empty() && wanted == value) chosen = std::move(row);
        }
        // If a discriminator field is named but no row matches, there is no link; the first row is
        // not used as a fallback.
        if (!chosen) return std::nullopt;
    }
    const auto trimmed = [&chosen](LinkColumn column) { return platform::Trim(Column(*chosen, column)); };
    return TLinkRow{trimmed(kSourceA), trimmed(kSourceB), trimmed(kProgram),
                    trimmed(kTargetX), trimmed(kTargetY), trimmed(kSeparator)};
}

std::optional<std::string> BuildLinkCondition(const TLinkRow& row, const std::string& valueA,
                                              const std::string& valueB, uint8_t sqlType) {
    const std::string& x = row.TargetX;
    const std::string& y = row.TargetY;
    const std::string& separator = row.Separator;
    // The source and target names were trimmed in ChooseLinkRow, so names that differ only in
    // spaces count as one field.
    const bool oneSource = row.SourceA == row.SourceB;
    const bool oneTarget = x == y;
    if (oneSource && oneTarget) {
        if (Blank(valueA)) return std::nullopt;
        return x + "=" + QuotedSqlText(valueA);
    }
    if (!oneSource) {
        if (Blank(valueA) && Blank(valueB)) return std::nullopt;
        // Two sources and two targets compare separately. When only one value is blank, its target
        // is still compared with that blank value's text.
        if (!oneTarget) return x + "=" + QuotedSqlText(valueA) + " and " + y + "=" + QuotedSqlText(valueB);
        // Two sources and one target compare the joined value. For example, A "01", B "7" and
        // separator "-" compare x with the quoted text of "01-7".
        return x + "=" + QuotedSqlText(valueA + separator + valueB);
    }
    // One source, two targets: the source holds both values.
    if (!separator.empty()) {
        // GetToken takes the first and second parts of the single source value at the separator.
        const std::string first = GetToken(valueA, separator, 1);
        const std::string second = GetToken(valueA, separator, 2);
        if (Blank(first) && Blank(second)) return std::nullopt;
        // With sqlType 0, each target is cut by SUBSTRING to its part's length. For example, parts
        // "AB" and "123" give SUBSTRING(x,1,2) and SUBSTRING(y,1,3), joined by the quoted
        // separator. With sqlType 1, both targets are joined whole with "||".
        const std::string joined = sqlType == 0 ? "SUBSTRING(" + x + ",1," + std::to_string(first.size()) +
                                                      ")+" + QuotedSqlText(separator) + "+SUBSTRING(" + y +
                                                      ",1," + std::to_string(second.size()) + ")="
                                                : x + "||" + QuotedSqlText(separator) + "||" + y + "=";
        return joined + QuotedSqlText(first + separator + second);
    }
    // Without a separator, x and y are joined directly and compared with at most 15 bytes of the
    // value. WithoutSplitCharacter keeps a double-byte character from being cut in half, and
    // substr then caps the length.
    if (Blank(valueA)) return std::nullopt;
    return (sqlType == 0 ? x + "+" + y + "=" : x + "||" + y + "=") +
           QuotedSqlText(WithoutSplitCharacter(valueA, kJoinedValueBytes).substr(0, kJoinedValueBytes));
}

}  // namespace framework
