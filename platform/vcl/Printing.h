#pragma once
// Printing: documents the program lays out as pages of recorded drawing (TCanvas operations), and
// the seam to whatever can put them on paper, show them or write them as PDF. The program decides
// what to print; the print backend only carries it out, as the UI backend does for dialogs.
//
// The process has one print backend: until a host installs another, one that has no printer, shows
// no preview and writes no PDF (every operation answers false), so headless code tells the user that
// printing is not possible rather than pretending it printed.

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A page in points (1/72 inch): the drawing of one sheet of paper.
struct PrintPage {
    std::vector<CanvasOperation> operations;
};

/// Where a document's pages come from: laid out one at a time, in order, as a backend draws them, so
/// that a long document is never held whole.
class PageSource {
  public:
    virtual ~PageSource() = default;

    /// Back to the first page, for a backend that draws the document again (a preview).
    virtual void Rewind() = 0;
    /// Lays out the next page into `page`; false after the last one, or when the layout stopped.
    virtual bool NextPage(PrintPage& page) = 0;
    /// Whether the layout stopped before its last page (the user cancelled it): what was drawn is
    /// then no document and the backend abandons it.
    virtual bool Stopped() const { return false; }
};

/// Pages laid out beforehand.
std::shared_ptr<PageSource> LaidOutPages(std::vector<PrintPage> pages);
/// Every page of `pages` laid out now and held, for a window that shows them all (a preview); only
/// those before the stop when the layout stopped.
std::shared_ptr<PageSource> HeldPages(PageSource& pages);

struct PrintDocument {
    /// The job's name in the printer queue and the preview's caption (ANSI, as the screen shows it:
    /// decoded with `charset`).
    std::string title;
    TFontCharset charset = DEFAULT_CHARSET;
    /// Points; A4 portrait is 595 by 842.
    TSize pageSize{595, 842};
    std::shared_ptr<PageSource> pages = LaidOutPages({});
};

class PrintBackend {
  public:
    virtual ~PrintBackend() = default;

    /// Whether a printer is set up for this program to print on.
    virtual bool HasPrinter() = 0;
    /// Prints on the default printer; false when that failed.
    virtual bool Print(const PrintDocument& document) = 0;
    /// Shows the document in a preview window, from which the user may print it, and returns when
    /// the window is closed; false when this backend shows no windows.
    virtual bool Preview(const PrintDocument& document) = 0;
    /// Writes the document as a PDF file, whole or not at all, each page as it is laid out; false
    /// when that failed, errno telling why (ECANCELED: the layout stopped).
    virtual bool WritePdf(const PrintDocument& document, const std::string& path) = 0;
};

/// The process's print backend.
PrintBackend& CurrentPrintBackend();
/// Installs a print backend (nullptr: the one that cannot print) and returns the one it replaces.
std::unique_ptr<PrintBackend> SetPrintBackend(std::unique_ptr<PrintBackend> backend);

}  // namespace platform
