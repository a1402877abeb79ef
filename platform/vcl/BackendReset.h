#pragma once
// A session's view and printing put back to plain headless ones when the session ends, so that no
// backend of the session outlives what it draws with.

#include "platform/vcl/Application.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/Printing.h"

#include <memory>

namespace platform {

class BackendReset {
  public:
    BackendReset() = default;
    ~BackendReset() {
        SetPrintBackend(nullptr);
        Application().SetBackend(std::make_unique<HeadlessBackend>());
    }
    BackendReset(const BackendReset&) = delete;
    BackendReset& operator=(const BackendReset&) = delete;
};

}  // namespace platform
