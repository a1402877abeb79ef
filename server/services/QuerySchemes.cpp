/*
 * Stores saved query schemes in the company's DOCUS table. Each scheme is keyed by name, creator
 * and program. Every change runs through Run, which opens a transaction and commits only when the
 * change answers no error text. Storage failures come back as error text instead of exceptions.
 * Existence checks and writes happen inside the same transaction, so each check applies to the
 * state it then changes.
 */
#include "server/services/QuerySchemes.h"

#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

// The leading space lets this be appended directly after a table name. Its three placeholders take
// KeyValues in the order name, user, program.
constexpr std::string_view kKeyWhere = " WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?";

std::vector<platform::Variant> KeyValues(const SchemeKey& key) {
    return {WideTextOf(key.name), WideTextOf(key.user), WideTextOf(key.program)};
}

bool Exists(Database& company, const SchemeKey& key) {
    return QueryValue(company, "SELECT 1 FROM DOCUS" + std::string(kKeyWhere), KeyValues(key)).has_value();
}

std::string NoScheme(const SchemeKey& key) {
    return "there is no scheme named \"" + key.name + "\"";
}

std::string SchemeExists(const SchemeKey& key) {
    return "a scheme named \"" + key.name + "\" exists already";
}

// Runs a change of the schemes in a transaction; the storage's refusals become the answer text.
template <class Change>
std::string Run(Database& company, Change change) {
    try {
        // Commit is called only when the change answers "". An EStorageError raised by the change
        // or by the guard becomes the answer text, while other exceptions still propagate.
        TransactionGuard transaction(company);
        std::string error = change();
        if (error.empty()) transaction.Commit();
        return error;
    } catch (const EStorageError& failure) {
        return failure.Message();
    }
}

}  // namespace

std::vector<QueryScheme> ListSchemes(Database& company, std::string_view user, std::string_view program) {
    std::vector<QueryScheme> schemes;
    const auto rows =
        QueryRows(company,
                  "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, VCONDITION, ActivePage FROM DOCUS "
                  "WHERE CREATOR = ? AND PROGRAMME = ? ORDER BY NCONDITION",
                  {WideTextOf(user), WideTextOf(program)});
    // A null ActivePage reads as 0, the grid page.
    for (const Row& row : rows)
        schemes.push_back({{Utf8Of(row[0]), Utf8Of(row[1]), Utf8Of(row[2])},
                           Utf8Of(row[3]),
                           Utf8Of(row[4]),
                           row[5].IsNull() ? 0 : row[5].AsInteger()});
    return schemes;
}

std::string InsertScheme(Database& company, const QueryScheme& scheme, bool replace) {
    return Run(company, [&]() -> std::string {
        // With replace, the old row is deleted and a fresh one inserted in the same transaction.
        // Without replace, the insert is refused with SchemeExists.
        if (Exists(company, scheme.key)) {
            if (!replace) return SchemeExists(scheme.key);
            ExecuteWrite(company, "DELETE FROM DOCUS" + std::string(kKeyWhere), KeyValues(scheme.key));
        }
        std::vector<platform::Variant> values = KeyValues(scheme.key);
        // The values follow the key in the INSERT's column order: date, text, page.
        values.insert(values.end(),
                      {WideTextOf(scheme.createDate), WideTextOf(scheme.text), scheme.activePage});
        ExecuteWrite(
            company,
            "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, VCONDITION, ActivePage) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            values);
        return "";
    });
}

std::string DeleteScheme(Database& company, const SchemeKey& key) {
    return Run(company, [&]() -> std::string {
        // ExecuteWrite's row count decides the answer: zero deleted rows means no such scheme.
        return ExecuteWrite(company, "DELETE FROM DOCUS" + std::string(kKeyWhere), KeyValues(key))
                   ? ""
                   : NoScheme(key);
    });
}

std::string RenameScheme(Database& company, const SchemeKey& from, const SchemeKey& to) {
    return Run(company, [&]() -> std::string {
        // A missing source is reported before a clash at the target. When both apply, the answer
        // is NoScheme.
        if (!Exists(company, from)) return NoScheme(from);
        if (Exists(company, to)) return SchemeExists(to);
        std::vector<platform::Variant> values = KeyValues(to);
        const auto old = KeyValues(from);
        // The new key's three values fill SET, then the old key's three fill kKeyWhere, matching
        // the placeholder order.
        values.insert(values.end(), old.begin(), old.end());
        ExecuteWrite(company,
                     "UPDATE DOCUS SET NCONDITION = ?, CREATOR = ?, PROGRAMME = ?" + std::string(kKeyWhere),
                     values);
        return "";
    });
}

}  // namespace server
