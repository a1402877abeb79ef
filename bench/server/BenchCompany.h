#pragma once
// The installation the server's benchmarks share: company QV01 on the database "Bench" and user U1
// with every right on PTCI08, whose main table is CMSMR; each benchmark fills the company its way.

#include "platform/core/Variant.h"

#include <memory>

namespace server {
class Backend;
}

namespace benchserver {

inline constexpr const char* kBenchCompanyDb = "Bench";

/// The system database of the installation on `backend`.
void SeedBenchSystem(server::Backend& backend);

/// A remote data module on `backend`, connected as U1 running PTCI08 in QV01; std::runtime_error when
/// it does not connect.
platform::Variant ConnectedBenchModule(std::shared_ptr<server::Backend> backend);

}  // namespace benchserver
