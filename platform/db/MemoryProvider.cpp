/*
 * Serves in-memory tables through the provider protocol. The constructor binds each wire method
 * name to a member, and tables are stored under upper-cased provider names so lookups ignore case.
 * Rows are inserted in key order by the table. DataRequest stores a request on the table;
 * GetRecords then reads packets through the table's row cursor, reopening it when the reset flag
 * is set or the cursor is closed.
 */
#include "platform/db/MemoryProvider.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/MemoryTable_p.h"
#include "platform/db/Packet.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/WireText.h"

namespace platform {
namespace {

std::string ProviderName(const Variant& value) {
    // Wide strings from the wire are converted to ANSI before upper-casing; other variants use
    // their text form.
    return AnsiUpperCase(value.Type() == varOleStr ? WireToAnsi(value.AsWideString()) : value.ToStr());
}

}  // namespace

MemoryProvider::MemoryProvider(std::string className) : AutomationObject(std::move(className)) {
    RegisterMethod(wire::kDataRequest, [this](std::span<Variant> args) { return DataRequest(args); });
    RegisterMethod(wire::kGetRecords, [this](std::span<Variant> args) { return GetRecords(args); });
    RegisterMethod(wire::kApplyUpdates, [this](std::span<Variant> args) { return ApplyUpdates(args); });
}

MemoryProvider::~MemoryProvider() = default;

void MemoryProvider::AddTable(const std::string& provider, std::vector<TFieldDef> defs,
                              std::vector<std::string> keyFields) {
    // Adding a provider name again replaces its table, and with it all of its rows.
    tables_[AnsiUpperCase(provider)] = std::make_unique<MemoryTable>(std::move(defs), keyFields);
}

MemoryTable& MemoryProvider::Find(const std::string& provider) const {
    const auto at = tables_.find(AnsiUpperCase(provider));
    if (at == tables_.end()) throw EOleError("Provider not found: " + provider);
    return *at->second;
}

void MemoryProvider::AddRow(const std::string& provider, std::vector<Variant> values) {
    MemoryTable& table = Find(provider);
    if (values.size() != table.Defs().size())
        throw EOleError("A row of " + provider + " has the wrong width");
    // The key is read before the values are moved, so the error text can still name it.
    const std::vector<Variant> key = table.KeyOf(values);
    if (!table.InsertSorted(table.Rows(), std::move(values)))
        throw EOleError("Key violation: " + table.KeyText(key));
}

const std::vector<std::vector<Variant>>& MemoryProvider::Rows(const std::string& provider) const {
    return Find(provider).Rows();
}

void MemoryProvider::SetValue(const std::string& provider, const std::vector<Variant>& key,
                              const std::string& column, const Variant& value) {
    MemoryTable& table = Find(provider);
    const std::optional<size_t> row = table.Find(table.Rows(), key);
    const int index = table.ColumnIndex(column);
    if (!row || index < 0) throw EOleError("No such row or column in " + provider);
    table.Rows()[*row][index] = value;
}

Variant MemoryProvider::DataRequest(std::span<Variant> args) {
    if (args.size() < 2) throw EOleError("AS_DataRequest takes a provider and data");
    Find(ProviderName(args[0])).SetRequest(args[1]);
    return Variant();
}

Variant MemoryProvider::GetRecords(std::span<Variant> args) {
    if (args.size() < 3) throw EOleError("AS_GetRecords takes a provider, a count and a row counter");
    MemoryTable& table = Find(ProviderName(args[0]));
    // A negative count reads every remaining row.
    const int count = args[1].AsInteger();
    const int options = args.size() > 3 ? args[3].AsInteger() : 0;
    if ((options & wire::kReset) || !table.CursorOpen()) table.Reset();

    std::vector<Variant> rows;
    while (count < 0 || static_cast<int>(rows.size()) < count) {
        // The hook is checked before each row, so FailNextGetRecords(0) fails before any row is
        // read. It resets to -1, so it fires once.
        if (failGetRecordsAfter_ == static_cast<int>(rows.size())) {
            failGetRecordsAfter_ = -1;
            throw EOleError("The provider failed while reading rows");
        }
        const std::optional<size_t> index = table.NextRow();
        if (!index) break;
        rows.push_back(Variant::ArrayOf(table.Rows()[*index]));
    }
    // args[2] is an out argument that receives the number of rows in this packet.
    args[2] = Variant(static_cast<int>(rows.size()));
    // The packet is a triple: metadata only when kWithMetaData is set, otherwise Empty; the rows;
    // and true once the table has no more rows.
    return Variant::ArrayOf({(options & wire::kWithMetaData) ? EncodeMetaData(table.Defs()) : Variant(),
                             Variant::ArrayOf(std::move(rows)), Variant(!table.HasMore())});
}

}  // namespace platform
