/*
 * Seeds PTCI08's user-defined field definitions and value queries straight into the demo company's
 * tables, using parameterised inserts. DefineUserField first adds the program's header row, and
 * only if none exists yet, then inserts one definition line. StoreValueQuery stores a select text
 * under an identifier.
 */
#include "tests/framework/display/UdfTestSupport.h"

#include "server/storage/Utf8Text.h"

namespace framework::testing {

using server::WideTextOf;

void DefineUserField(const testsupport::DemoServer& demo, const std::string& line, int order,
                     const std::string& target, const std::string& identifier, const std::string& sources,
                     const std::string& kind, const std::string& enabled) {
    // The NOT EXISTS guard keeps a single header row for PTCI08 however many lines are defined.
    demo.ExecuteCompany(
        "INSERT INTO ADMTK (TK001, TK002, TK003) SELECT 'PTCI08', 'udf', 'Y' "
        "WHERE NOT EXISTS (SELECT 1 FROM ADMTK WHERE TK001 = 'PTCI08')");
    // The seven parameters bind in column order TL002, TL005, TL006, TL010, TL011, TL012 and
    // TL013: line, kind, target, enabled, order, sources and identifier.
    demo.ExecuteCompany(
        "INSERT INTO ADMTL (TL001, TL002, TL003, TL005, TL006, TL010, TL011, TL012, TL013) "
        "VALUES ('PTCI08', ?, 'PTCI08', ?, ?, ?, ?, ?, ?)",
        {WideTextOf(line), WideTextOf(kind), WideTextOf(target), WideTextOf(enabled), order,
         WideTextOf(sources), WideTextOf(identifier)});
}

void StoreValueQuery(const testsupport::DemoServer& demo, const std::string& identifier,
                     const std::string& select) {
    demo.ExecuteCompany("INSERT INTO ADMTQ (TQ001, TQ003) VALUES (?, ?)",
                        {WideTextOf(identifier), WideTextOf(select)});
}

}  // namespace framework::testing
