#include "server/module/ColorProvider.h"

#include "platform/core/Exceptions.h"
#include "server/module/ColorRules.h"
#include "server/module/RowColumns.h"
#include "server/module/ServerAlertLog.h"
#include "server/module/Session.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/ColumnBuilders.h"
#include "server/storage/Database.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/Statement.h"
#include "server/storage/Utf8Text.h"

#include <deque>
#include <set>

namespace server {
namespace {

struct Condition {
    std::string text;
    std::string attributes;
    /// False once it failed: it colours nothing from then on.
    bool usable = true;
    /// The client budget its batches used so far in this reading.
    int64_t spent = 0;
};

struct Component {
    std::string name;
    std::vector<Condition> conditions;
};

std::vector<size_t> KeyIndexes(const TableDef& table) {
    std::vector<size_t> indexes;
    for (const std::string& key : table.primaryKey) indexes.push_back(ColumnIndex(table, key));
    return indexes;
}

std::string KeyText(const Row& row, const std::vector<size_t>& keys) {
    std::string text;
    for (const size_t key : keys) text += Utf8Of(row[key]) + '\x1f';
    return text;
}

// A stored key value as a literal of the server's own SQL.
std::string KeyLiteral(const platform::Variant& value) {
    if (value.IsNull()) return "NULL";
    if (value.IsString()) return QuoteLiteral(Utf8Of(value));
    return value.ToStr();
}

// "(K1 = 'a' AND K2 = 'b') OR ...": exactly the rows of the batch.
std::string BatchRestriction(const std::deque<Row>& rows, const TableDef& table,
                             const std::vector<size_t>& keys) {
    std::string restriction;
    for (const Row& row : rows) {
        std::string match;
        for (const size_t key : keys)
            match += (match.empty() ? "" : " AND ") + QuoteIdentifier(table.columns[key].name) + " = " +
                     KeyLiteral(row[key]);
        restriction += (restriction.empty() ? "(" : " OR (") + match + ")";
    }
    return restriction;
}

// The rows of the batch that meet the condition. The condition sits inside a CASE, where no engine
// looks for an index: an engine without statistics would otherwise take an index the condition
// names (MR001 = '3') over the batch's keys and read a whole kind of a large table for each batch.
std::string BatchCondition(const std::string& condition, const std::string& restriction) {
    return "(" + restriction + ") AND (CASE WHEN (" + condition + ") THEN 1 ELSE 0 END = 1)";
}

void ReportFailure(Session& session, const Component& component, const Condition& condition,
                   const std::string& reason) {
    WriteServerAlertLog("pvdColor", session.Who().programId + " " + component.name + " \"" + condition.text +
                                        "\": " + reason);
}

// The rows of the main query, read in batches and coloured batch by batch.
class ColorRows {
  public:
    ColorRows(Session& session, const TableDef& table, std::vector<Component> components,
              std::shared_ptr<Statement> select)
        : session_(session),
          table_(table),
          keys_(KeyIndexes(table)),
          components_(std::move(components)),
          select_(std::move(select)) {}

    std::optional<Row> Next() {
        if (coloured_.empty()) ColourNextBatch();
        if (coloured_.empty()) return std::nullopt;
        Row row = std::move(coloured_.front());
        coloured_.pop_front();
        return row;
    }

  private:
    void ColourNextBatch() {
        std::deque<Row> batch;
        // A finished statement must not be stepped again: it would start over.
        while (!finished_ && batch.size() < ColorProvider::kBatchRows) {
            if (select_->Step())
                batch.push_back(ReadRow(*select_));
            else
                finished_ = true;
        }
        if (batch.empty()) return;
        const std::string restriction = BatchRestriction(batch, table_, keys_);
        std::vector<std::vector<std::set<std::string>>> met(components_.size());
        for (size_t c = 0; c < components_.size(); ++c)
            for (Condition& condition : components_[c].conditions)
                met[c].push_back(RowsMeeting(components_[c], condition, restriction));
        for (const Row& row : batch) {
            const std::string key = KeyText(row, keys_);
            Row colours;
            for (const size_t index : keys_) colours.push_back(row[index]);
            for (size_t c = 0; c < components_.size(); ++c) {
                std::string attributes;
                for (size_t i = 0; i < met[c].size() && attributes.empty(); ++i)
                    if (met[c][i].contains(key)) attributes = components_[c].conditions[i].attributes;
                colours.push_back(WideTextOf(attributes));
            }
            coloured_.push_back(std::move(colours));
        }
    }

    // The keys of the batch's rows that meet the condition.
    std::set<std::string> RowsMeeting(const Component& component, Condition& condition,
                                      const std::string& restriction) {
        std::set<std::string> rows;
        if (!condition.usable) return rows;
        Database& reader = session_.CompanyReader(ReadLane::Colours);
        try {
            const auto select = PrepareProviderSelect(
                reader, table_, BatchCondition(condition.text, restriction), "", session_.Who().companyDb);
            while (select->Step()) rows.insert(KeyText(ReadRow(*select), keys_));
            condition.spent += select->BudgetUsed();
        } catch (const platform::Exception& failure) {
            condition.usable = false;
            rows.clear();
            ReportFailure(session_, component, condition, failure.Message());
            return rows;
        }
        // Each batch keeps within one statement's budget, yet one that costs seconds would take
        // minutes over a screen of rows: over the reading the condition gets what one statement
        // over all its rows would get, and colours this batch, but no further one.
        if (condition.spent > reader.Budget().steps) {
            condition.usable = false;
            ReportFailure(session_, component, condition,
                          "switched off: over the rows read it needed more than the " +
                              std::to_string(reader.Budget().steps) +
                              " steps the server allows one statement; narrow the condition");
        }
        return rows;
    }

  private:
    Session& session_;
    const TableDef& table_;
    std::vector<size_t> keys_;
    std::vector<Component> components_;
    std::shared_ptr<Statement> select_;
    std::deque<Row> coloured_;
    bool finished_ = false;
};

}  // namespace

ColorProvider::ColorProvider(Session& session, const TableProvider& main)
    : session_(session), main_(main), layout_{"pvdColor", {}, {}, {}} {}

void ColorProvider::DataRequest(const platform::Variant& data) {
    session_.RequireQueryRight();
    RequestTexts request = ReadDataRequest(data);
    PrepareProviderSelect(session_.CompanyReader(ReadLane::Colours), main_.Table(), request.condition,
                          request.order, session_.Who().companyDb);
    request_ = std::move(request);
    ForgetPosition();
}

platform::Variant ColorProvider::ApplyUpdates(const platform::Variant&, int, int&, std::string_view) {
    RefuseUpdates(layout_);
}

std::unique_ptr<RowCursor> ColorProvider::OpenCursor() {
    session_.RequireQueryRight();
    const TableDef& table = main_.Table();
    TableDef layout{"pvdColor", {}, table.primaryKey, {}};
    for (const size_t key : KeyIndexes(table)) layout.columns.push_back(table.columns[key]);
    std::vector<Component> components;
    for (const ColorComponent& rules : LoadColorRules(session_.Company(), session_.Who().programId)) {
        if (rules.name.empty() || FindColumn(layout, rules.name)) continue;
        layout.columns.push_back(Text(rules.name, 0));
        Component& component = components.emplace_back(Component{rules.name, {}});
        for (const ColorCondition& rule : rules.conditions) {
            Condition& condition =
                component.conditions.emplace_back(Condition{rule.condition, rule.attributes});
            // Checked once: a condition the guard refuses or that does not compile is told once.
            try {
                PrepareProviderSelect(session_.CompanyReader(ReadLane::Colours), table, condition.text, "",
                                      session_.Who().companyDb);
            } catch (const platform::Exception& failure) {
                condition.usable = false;
                ReportFailure(session_, component, condition, failure.Message());
            }
        }
    }
    layout_ = std::move(layout);
    const RequestTexts& request = request_ ? *request_ : main_.Request();
    std::shared_ptr<Statement> select =
        PrepareProviderSelect(session_.CompanyReader(ReadLane::Colours), table, request.condition,
                              request.order, session_.Who().companyDb);
    auto rows = std::make_shared<ColorRows>(session_, table, std::move(components), std::move(select));
    return std::make_unique<RowCursor>([rows]() { return rows->Next(); });
}

}  // namespace server
