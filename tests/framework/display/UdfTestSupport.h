#pragma once
// User-defined field definitions of PTCI08 written into the demo company behind the client's back.

#include "tests/support/DemoServer.h"

#include <string>

namespace framework::testing {

/// One definition line of PTCI08 (kind "Z01" unless given): `target` takes what the value query
/// `identifier` gives from `sources` ("CMSMR.MR003]" and the like, ";"-separated).
void DefineUserField(const testsupport::DemoServer& demo, const std::string& line, int order,
                     const std::string& target, const std::string& identifier,
                     const std::string& sources = "", const std::string& kind = "Z01",
                     const std::string& enabled = "Y");
/// A value query stored under `identifier`.
void StoreValueQuery(const testsupport::DemoServer& demo, const std::string& identifier,
                     const std::string& select);

}  // namespace framework::testing
