#pragma once
// One connection to one database (a company database or the system database) of a storage engine.

#include "server/storage/Statement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct TableDef;

/// What SQL text from a client may do; the engine enforces it while it compiles the text.
enum class ClientAccess {
    ReadOneTable,  ///< read the columns of the one table named, call harmless functions; nothing else
    ReadOnly,      ///< one statement reading the tables named
    WriteRows,     ///< one INSERT, UPDATE or DELETE on the tables named, reading them as needed
};

struct AccessRule {
    ClientAccess access = ClientAccess::ReadOnly;
    /// The tables the statement may touch.
    std::vector<std::string> tables;
};

/// A client statement the engine accepted, with what it found the statement to do.
struct ClientStatement {
    std::unique_ptr<Statement> statement;
    StatementKind kind = StatementKind::Other;
};

/// A connection serves one thread at a time; threads that work in parallel open their own.
class Database {
  public:
    virtual ~Database() = default;

    /// Compiles the server's own SQL. Engine errors raise EStorageError.
    virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
    /// Compiles SQL that came from a client under `rule`. Raises ERequestRefused, naming the reason,
    /// when the text is not exactly one statement, does not compile, or would do anything the rule
    /// does not allow; nothing of it has run then.
    virtual ClientStatement PrepareClient(std::string_view sql, const AccessRule& rule) = 0;

    /// Opens a write transaction, waiting for other writers of the same database.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    /// Rows changed by the last INSERT, UPDATE or DELETE that completed.
    virtual int64_t ChangedRows() const = 0;

    virtual bool HasTable(std::string_view table) = 0;
    /// Creates the table as defined, inside the open transaction.
    virtual void CreateTable(const TableDef& table) = 0;

    /// The naming dialect clients build SQL text for (the answer to WhatIs "SQLTYPE"): 0 qualifies
    /// tables as database..table, 1 as database.table.
    virtual int SqlType() const = 0;
};

}  // namespace server
