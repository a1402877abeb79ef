#include "platform/vcl/Printing.h"

#include <cerrno>

namespace platform {
namespace {

class NoPrinting : public PrintBackend {
  public:
    bool HasPrinter() override { return false; }
    bool Print(const PrintDocument&) override { return false; }
    bool Preview(const PrintDocument&) override { return false; }
    bool WritePdf(const PrintDocument&, const std::string&) override {
        errno = ENOTSUP;
        return false;
    }
};

std::unique_ptr<PrintBackend>& Installed() {
    static std::unique_ptr<PrintBackend> backend = std::make_unique<NoPrinting>();
    return backend;
}

}  // namespace

PrintBackend& CurrentPrintBackend() {
    return *Installed();
}

std::unique_ptr<PrintBackend> SetPrintBackend(std::unique_ptr<PrintBackend> backend) {
    std::unique_ptr<PrintBackend> previous = std::move(Installed());
    Installed() = backend ? std::move(backend) : std::make_unique<NoPrinting>();
    return previous;
}

}  // namespace platform
