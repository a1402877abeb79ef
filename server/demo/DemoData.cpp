/*
 * Seeds a fresh installation: the system database first, committed on its own, then the demo
 * company database in a second transaction.
 */
#include "server/demo/DemoData.h"

#include "server/demo/DemoCompany.h"
#include "server/demo/DemoMessages.h"
#include "server/demo/DemoSystem.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/TransactionGuard.h"

namespace server {

void SeedDemoData(Backend& backend) {
    const auto system = backend.CreateSystem();
    TransactionGuard systemWrite(*system);
    SeedDemoSystem(*system);
    SeedDemoMessages(*system);
    systemWrite.Commit();

    const auto company = backend.CreateCompany(kDemoDatabase);
    // The demo's codes enter the history as the administrator's tool wrote them.
    company->SetWriter(HistoryWriter{"", "qvtool"});
    TransactionGuard companyWrite(*company);
    SeedDemoCompany(*company);
    companyWrite.Commit();
}

}  // namespace server
