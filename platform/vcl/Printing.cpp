/*
 * Holds the process's print backend in a function-local static, starting as one that cannot print,
 * and supplies page sources that replay a fixed list. SetPrintBackend swaps it and returns the old
 * one to the caller.
 */
#include "platform/vcl/Printing.h"

#include <cerrno>
#include <utility>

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

class FixedPages : public PageSource {
  public:
    explicit FixedPages(std::vector<PrintPage> pages) : pages_(std::move(pages)) {}
    void Rewind() override { next_ = 0; }
    bool NextPage(PrintPage& page) override {
        // next_ reaches size() after the last page; Rewind resets it so a preview can replay.
        if (next_ == pages_.size()) return false;
        page = pages_[next_++];
        return true;
    }

  private:
    std::vector<PrintPage> pages_;
    size_t next_ = 0;
};

std::unique_ptr<PrintBackend>& Installed() {
    static std::unique_ptr<PrintBackend> backend = std::make_unique<NoPrinting>();
    return backend;
}

}  // namespace

std::shared_ptr<PageSource> LaidOutPages(std::vector<PrintPage> pages) {
    return std::make_shared<FixedPages>(std::move(pages));
}

std::shared_ptr<PageSource> HeldPages(PageSource& pages) {
    std::vector<PrintPage> held;
    // Rewinds first so the copy starts at page one even when the source was partly read.
    pages.Rewind();
    for (PrintPage page; pages.NextPage(page);) held.push_back(std::move(page));
    return LaidOutPages(std::move(held));
}

PrintBackend& CurrentPrintBackend() {
    return *Installed();
}

std::unique_ptr<PrintBackend> SetPrintBackend(std::unique_ptr<PrintBackend> backend) {
    std::unique_ptr<PrintBackend> previous = std::move(Installed());
    // A null backend reinstalls the one that cannot print, so Installed() never holds null.
    Installed() = backend ? std::move(backend) : std::make_unique<NoPrinting>();
    return previous;
}

}  // namespace platform
