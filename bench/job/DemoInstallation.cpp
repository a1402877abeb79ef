/*
 * Builds the demo installation in a forked child, which runs qvtool demo-init through the shell
 * and then refills CMSMR with FillClassifications. The child exits with 0 only when both succeed;
 * the parent waits for it and throws on any other outcome. FillClassifications replaces every
 * CMSMR row in one transaction through a single prepared insert.
 */
#include "bench/job/DemoInstallation.h"

#include "platform/core/Variant.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

void FillClassifications(const std::string& dataFolder, int rows, bool history) {
    const auto backend = server::OpenSqliteBackend(dataFolder);
    const auto company = backend->OpenCompany(kDemoCompany);
    server::TransactionGuard transaction(*company);
    // The triggers are dropped before the DELETE, so neither the deleted rows nor the inserted
    // ones fire them.
    if (!history)
        for (const char* sql : {"DROP TRIGGER CMSMR_HISTORY_INSERT", "DROP TRIGGER CMSMR_HISTORY_UPDATE",
                                "DROP TRIGGER CMSMR_HISTORY_DELETE"})
            server::ExecuteWrite(*company, sql);
    server::ExecuteWrite(*company, "DELETE FROM CMSMR");
    const auto insert = company->Prepare(
        "INSERT INTO CMSMR (MR001, MR002, MR003, MR004, MR005, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, "
        "FLAG) VALUES (?, ?, ?, ?, ?, 'ZEDuvo65', 'QV', 'DS', '20240209101500000', 1)");
    for (int i = 0; i < rows; ++i) {
        char code[12];
        // Fifteen rows share each code, one per kind. For example, i = 37 gives code 000002 and
        // kind kDemoKinds[7], so no two rows repeat both kind and code.
        std::snprintf(code, sizeof code, "%06d", i / 15);
        const std::u16string number = std::u16string(u"分类") + std::u16string(code, code + 6);
        server::BindAll(*insert, {std::string(1, kDemoKinds[i % 15]), std::string(code), platform::Variant(number),
                                  platform::Variant(u"交易对象" + number + u"全称"), "remark"});
        insert->Step();
        // Reset lets the same statement be bound and stepped again for the next row.
        insert->Reset();
    }
    transaction.Commit();
}

// dir_ is declared before root_, so the temporary folder exists by the time root_ is taken from
// it.
DemoInstallation::DemoInstallation(int rows, bool showcase, bool history) : root_(dir_.file("demo")) {
    // Flushing before fork keeps buffered output from being written once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int status = 1;
        try {
            const std::string command = std::string("'") + QVR_QVTOOL_FILE + "' demo-init '" + root_ + "'" +
                                        (showcase ? " --showcase" : "") + " > /dev/null";
            if (std::system(command.c_str()) == 0) {
                FillClassifications(root_ + "/server/Data/", rows, history);
                status = 0;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "demo installation: %s\n", error.what());
        }
        // _exit does not flush stdio, hence this flush. It also skips destructors and atexit
        // handlers, so the parent's objects copied into the child are not torn down there.
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    // Anything other than this child exiting normally with status 0 counts as failure.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot make the demo installation in " + root_);
}

}  // namespace bench
