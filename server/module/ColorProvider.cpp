#include "server/module/ColorProvider.h"

#include "server/module/ColorRules.h"
#include "server/module/RowColumns.h"
#include "server/module/Session.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/ColumnBuilders.h"
#include "server/storage/Statement.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

using Rule = ColorProvider::Rule;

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

// The key of the main row, then per component the attributes of its first rule the row meets.
Row ColorRow(const Row& row, const std::vector<size_t>& keys,
             const std::vector<std::vector<Rule>>& components) {
    const std::string key = KeyText(row, keys);
    Row colors;
    for (const size_t index : keys) colors.push_back(row[index]);
    for (const std::vector<Rule>& rules : components) {
        const auto met =
            std::ranges::find_if(rules, [&key](const Rule& rule) { return rule.rows.contains(key); });
        colors.push_back(WideTextOf(met == rules.end() ? "" : met->attributes));
    }
    return colors;
}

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

std::vector<std::vector<ColorProvider::Rule>> ColorProvider::MatchRules(const std::vector<size_t>& keys) {
    const TableDef& table = main_.Table();
    TableDef layout{"pvdColor", {}, table.primaryKey, {}};
    for (const size_t key : keys) layout.columns.push_back(table.columns[key]);
    std::vector<std::vector<Rule>> components;
    for (const ColorComponent& component : LoadColorRules(session_.Company(), session_.Who().programId)) {
        if (component.name.empty() || FindColumn(layout, component.name)) continue;
        layout.columns.push_back(Text(component.name, 0));
        std::vector<Rule>& rules = components.emplace_back();
        for (const ColorCondition& condition : component.conditions) {
            Rule& rule = rules.emplace_back(Rule{{}, condition.attributes});
            const auto select = PrepareProviderSelect(session_.CompanyReader(ReadLane::Colours), table,
                                                      condition.condition, "", session_.Who().companyDb);
            while (select->Step()) rule.rows.insert(KeyText(ReadRow(*select), keys));
        }
    }
    layout_ = std::move(layout);
    return components;
}

std::unique_ptr<RowCursor> ColorProvider::OpenCursor() {
    session_.RequireQueryRight();
    const std::vector<size_t> keys = KeyIndexes(main_.Table());
    std::vector<std::vector<Rule>> components = MatchRules(keys);
    const RequestTexts& request = request_ ? *request_ : main_.Request();
    std::shared_ptr<Statement> select =
        PrepareProviderSelect(session_.CompanyReader(ReadLane::Colours), main_.Table(), request.condition,
                              request.order, session_.Who().companyDb);
    return std::make_unique<RowCursor>(
        [select, keys, components = std::move(components)]() -> std::optional<Row> {
            if (!select->Step()) return std::nullopt;
            return ColorRow(ReadRow(*select), keys, components);
        });
}

}  // namespace server
