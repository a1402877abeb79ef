#pragma once
// The remote data module over a server storage with the real schema: the fixture's company "QV01"
// (database "ZEDuvo65"), the program PTCI08 on CMSMR, and users whose rights differ:
// U1 every right; VIEW may only browse; CLERK may add and change but not delete; OWNER (group G2,
// rights by creator) may change and delete own rows, change rows of its groups and nothing else;
// NONE has no permission; LIM has every right but limited base-data rights.

#include "server/module/RemoteDataModule.h"
#include "tests/server/support/ServerFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace servertest {

class ModuleFixture : public ServerFixture {
  protected:
    ModuleFixture();

    /// A new module, as a client's connection creates one.
    platform::Variant NewModule();
    /// A new module connected as `user` running PTCI08.
    platform::Variant Connected(const std::string& user = "U1");
    /// Connect's answer for a module.
    static int Connect(const platform::Variant& module, const std::string& program, const std::string& user,
                       const std::string& company, const std::string& database);

    /// A CMSMR row written behind the module's back: kind, code, short name, FLAG, creator, group.
    void AddRow(const std::string& kind, const std::string& code, const std::string& name = "",
                double flag = 1, const std::string& creator = "U1", const std::string& group = "G1");
    /// MR003 and FLAG of a CMSMR row as text ("<none>" when the row is missing).
    std::string Stored(const std::string& kind, const std::string& code);

    std::shared_ptr<server::Backend> shared_;
};

// ---- deltas of the columns MR001, MR002, MR003, FLAG, as a client dataset sends them

/// [fieldNames, entries] for those four columns.
platform::Variant Delta(std::vector<platform::Variant> entries);
platform::Variant InsertEntry(const std::string& kind, const std::string& code, const platform::Variant& name,
                              double flag = 1);
/// A change of MR003 of a row read with `readFlag`; FLAG moves on as the client's save counter does.
platform::Variant ModifyEntry(const std::string& kind, const std::string& code, const platform::Variant& name,
                              double readFlag);
platform::Variant DeleteEntry(const std::string& kind, const std::string& code, double readFlag);

/// AS_ApplyUpdates on pvdMain; `errorCount` receives the by-reference count.
platform::Variant Apply(const platform::Variant& module, const platform::Variant& delta, int maxErrors,
                        int* errorCount = nullptr);
/// The error codes of an apply result, in order.
std::vector<int> ErrorCodes(const platform::Variant& result);
bool Committed(const platform::Variant& result);

}  // namespace servertest
