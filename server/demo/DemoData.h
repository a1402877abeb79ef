#pragma once
// The demo installation's data: the company "ZEDuvo65" with its database, the user QV with every
// right and two users with restricted rights, the program PTCI08, the company's system parameters,
// the message catalogue in three languages, and classification codes of every kind.
// docs/demo-installation.md describes it for users.

#include <string_view>

namespace server {

class Backend;

inline constexpr std::string_view kDemoCompany = "ZEDuvo65";
inline constexpr std::string_view kDemoDatabase = "ZEDuvo65";
inline constexpr std::string_view kDemoProgram = "PTCI08";
/// Every right.
inline constexpr std::string_view kDemoAdministrator = "QV";
/// May browse, query and print only.
inline constexpr std::string_view kDemoViewer = "VIEWER";
/// May browse, add and change, but not delete.
inline constexpr std::string_view kDemoClerk = "CLERK";
/// Rights by creator: may add, change every code, and delete only the codes he entered himself.
inline constexpr std::string_view kDemoAgent = "AGENT";

/// Creates the backend's system and company databases when missing and writes the demo data into
/// them, which must hold no data yet; each database is written in one transaction.
void SeedDemoData(Backend& backend);

}  // namespace server
