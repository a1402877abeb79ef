#pragma once
// The server's automation objects in the ProgID factory, so that a socket connection at the address
// "127.0.0.1" creates them in this process: the remote data module "VERAR01I.Class1" (a new one per
// connection, on `backend`) and the lookup server "Z2OdavevA.Class1", which clients connect to but
// never call.

#include <memory>

namespace server {

class Backend;

inline constexpr const char* kLookupServerProgId = "Z2OdavevA.Class1";

void RegisterServerObjects(std::shared_ptr<Backend> backend);
void UnregisterServerObjects();

}  // namespace server
