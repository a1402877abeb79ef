/*
 * Turns a table definition into PostgreSQL statements: CREATE TABLE with its columns and keys, the
 * trigger set that keeps ROW_COUNTS current, and the statement trigger that moves ACCESS_VERSION.
 * Each returned list must run in the order given, since the functions are created before the
 * triggers that call them.
 */
#include "server/storage/postgres/PgDdl_p.h"

#include "server/storage/SqlQuoting.h"
#include "server/storage/TableDef.h"

namespace server {
namespace {

// Comma-joins names; an empty list gives an empty string.
std::string Names(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string ColumnSql(const ColumnDef& column) {
    std::string sql = column.name + " ";
    switch (column.type) {
        case ColumnType::Text:
            // text with the length as a check, not varchar(n): a bound text value and a column
            // then have one type, which a UNION of the two (a recursive query) needs.
            sql += "text";
            break;
        case ColumnType::Integer:
            sql += "bigint";
            break;
        case ColumnType::Real:
            sql += "double precision";
            break;
    }
    if (column.notNull) sql += " NOT NULL";
    // A size of 0 means no length check; size 40 gives CHECK (char_length(name) <= 40).
    if (column.size > 0)
        sql += " CHECK (char_length(" + column.name + ") <= " + std::to_string(column.size) + ")";
    if (!column.allowedValues.empty()) {
        std::string values;
        for (const std::string& value : column.allowedValues)
            values += (values.empty() ? "" : ", ") + QuoteLiteral(value);
        sql += " CHECK (" + column.name + " IN (" + values + "))";
    }
    return sql;
}

}  // namespace

std::string PgCreateTableSql(const TableDef& table) {
    std::string sql = "CREATE TABLE " + table.name + " (";
    // Columns come first, then the primary key, then each foreign key in definition order.
    for (size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ", " : "") + ColumnSql(table.columns[i]);
    if (!table.primaryKey.empty()) sql += ", PRIMARY KEY (" + Names(table.primaryKey) + ")";
    for (const ForeignKeyDef& key : table.foreignKeys)
        sql += ", FOREIGN KEY (" + Names(key.columns) + ") REFERENCES " + key.table + " (" +
               Names(key.references) + ")";
    return sql + ")";
}

std::vector<std::string> PgKeepRowCountSql(const TableDef& table, const std::string& schema) {
    // The table name as a literal is the trigger's argument, TG_ARGV[0], which tells the shared
    // function whose row to change.
    const std::string key = QuoteLiteral(table.name);
    // One function serves every counted table; SECURITY DEFINER with a fixed search_path lets a
    // client role's write update ROW_COUNTS, and the ELSE branch is the TRUNCATE trigger, which
    // sets the count to 0.
    const std::string count =
        "CREATE OR REPLACE FUNCTION qvr_count_rows() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
        "SET search_path = " +
        schema +
        ", pg_temp AS $f$ BEGIN "
        "IF TG_OP = 'INSERT' THEN UPDATE row_counts SET row_count = row_count + (SELECT count(*) FROM added) "
        "WHERE table_name = TG_ARGV[0]; "
        "ELSIF TG_OP = 'DELETE' THEN UPDATE row_counts SET row_count = row_count - (SELECT count(*) FROM "
        "removed) WHERE table_name = TG_ARGV[0]; "
        "ELSE UPDATE row_counts SET row_count = 0 WHERE table_name = TG_ARGV[0]; "
        "END IF; RETURN NULL; END $f$";
    const std::string on = " ON " + table.name + " ";
    const std::string call = " FOR EACH STATEMENT EXECUTE FUNCTION qvr_count_rows(" + key + ")";
    // The row is seeded from the rows present before any trigger exists; inserting 3 rows later
    // adds 3 once per statement through the transition table.
    return {"INSERT INTO row_counts (table_name, row_count) SELECT " + key + ", count(*) FROM " + table.name,
            count,
            "CREATE TRIGGER qvr_count_inserted AFTER INSERT" + on + "REFERENCING NEW TABLE AS added" + call,
            "CREATE TRIGGER qvr_count_deleted AFTER DELETE" + on + "REFERENCING OLD TABLE AS removed" + call,
            "CREATE TRIGGER qvr_count_truncated AFTER TRUNCATE" + on + call};
}

// ACCESS_VERSION moves on by one per statement, however many rows it touched.
std::vector<std::string> PgWatchAccessSql(const TableDef& table, const std::string& schema) {
    return {
        "CREATE OR REPLACE FUNCTION qvr_access_changed() RETURNS trigger LANGUAGE plpgsql SET search_path "
        "= " +
            schema +
            ", pg_temp AS $f$ BEGIN UPDATE access_version SET version = version + 1; RETURN NULL; END $f$",
        "CREATE TRIGGER qvr_access_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON " + table.name +
            " FOR EACH STATEMENT EXECUTE FUNCTION qvr_access_changed()"};
}

}  // namespace server
