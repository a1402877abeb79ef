/*
 * Implements the model's print backend with Qt: one painting routine replays each laid-out page
 * onto a printer, a preview dialog or a PDF writer, scaling the page's points to the sheet. The
 * PDF path writes through a QIODevice into an atomic file and reports failures through errno.
 * Without windows there is no printer or preview, and a private offscreen application is made when
 * the process has none.
 */
#include "platform/qt/QtPrinting.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/qt/CanvasReplay.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Printing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <string_view>

namespace platform {
namespace {

// The offscreen Qt GUI application a headless run needs for fonts and the PDF writer.
class OwnGuiApplication {
  public:
    // QGuiApplication keeps the argument count and vector it is given, so they are members
    // declared before it, initialized first and living exactly as long as it does.
    OwnGuiApplication() : application_(argc_, argv_) {}

  private:
    int argc_ = 3;
    char program_[5] = "helm";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {program_, option_, platform_, nullptr};
    QGuiApplication application_;
};

QPageLayout LayoutOf(const PrintDocument& document) {
    const QSizeF points(document.pageSize.cx, document.pageSize.cy);
    const bool landscape = points.width() > points.height();
    // A page wider than tall is stored as its portrait size with landscape orientation: 842 by 595
    // points becomes a 595 by 842 page turned landscape.
    const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Paints the pages as the document lays them out, each page's points onto the whole sheet, and lets
// each go before the next is laid out; false when the device takes no page or the layout stopped.
bool Paint(QPagedPaintDevice& device, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect sheet = painter.viewport();
    PageSource& pages = *document.pages;
    // Rewinding lets the same document paint again, as the preview dialog may ask more than once.
    pages.Rewind();
    PrintPage page;
    for (bool first = true; pages.NextPage(page); first = false) {
        // Every page after the first needs a new sheet; a refused sheet ends the painting.
        if (!first && !device.newPage()) return false;
        painter.save();
        // Page coordinates in points map onto the whole sheet, whatever the device's resolution.
        painter.setWindow(0, 0, document.pageSize.cx, document.pageSize.cy);
        painter.setViewport(sheet);
        ReplayCanvas(painter, page.operations);
        painter.restore();
    }
    if (pages.Stopped()) return false;
    return painter.end();
}

// The PDF writer's output, straight into the file that is renamed into place once complete.
class AtomicFileDevice : public QIODevice {
  public:
    explicit AtomicFileDevice(AtomicFile& file) : file_(file) {}
    /// Why a write failed (errno), 0 while none did.
    int Error() const { return error_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // Only the first failure's errno is kept; from then on nothing more is written and every
        // write reports -1.
        if (error_ == 0 && !file_.Write(std::string_view(data, static_cast<size_t>(size)))) error_ = errno;
        return error_ == 0 ? size : -1;
    }

  private:
    AtomicFile& file_;
    int error_ = 0;
};

QString TitleOf(const PrintDocument& document) {
    TFont font;
    // The title is decoded in the code page of the document's character set, as its text would be.
    font.SetCharset(document.charset);
    return DecodeText(document.title, &font);
}

class QtPrinting : public PrintBackend {
  public:
    explicit QtPrinting(bool windows) : windows_(windows) {}

    bool HasPrinter() override { return windows_ && !QPrinterInfo::defaultPrinter().isNull(); }

    bool Print(const PrintDocument& document) override {
        if (!HasPrinter()) return false;
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setDocName(TitleOf(document));
        printer.setPageLayout(LayoutOf(document));
        if (Paint(printer, document)) return true;
        printer.abort();
        return false;
    }

    bool Preview(const PrintDocument& document) override {
        if (!windows_) return false;
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(TitleOf(document));
        printer.setPageLayout(LayoutOf(document));
        QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(TitleOf(document));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [&document](QPrinter* target) { Paint(*target, document); });
        dialog.exec();
        // True means only that the preview was shown, not that its pages painted.
        return true;
    }

    bool WritePdf(const PrintDocument& document, const std::string& path) override {
        // The private application stays for the backend's lifetime, so later calls reuse it.
        if (!QGuiApplication::instance()) ownApplication_ = std::make_unique<OwnGuiApplication>();
        // Written under a temporary name renamed when complete, so a failed write says why (errno)
        // and leaves nothing half written.
        AtomicFile file(path);
        if (!file.Valid()) return false;
        AtomicFileDevice device(file);
        device.open(QIODevice::WriteOnly);
        bool painted = false;
        {
            QPdfWriter writer(&device);
            writer.setTitle(TitleOf(document));
            writer.setCreator(QStringLiteral("QVR"));
            writer.setPageLayout(LayoutOf(document));
            painted = Paint(writer, document);
        }
        if (device.Error() != 0) {
            errno = device.Error();
            return false;
        }
        if (!painted) {
            // A write error wins over a painting failure; a stopped layout reads as cancelled,
            // anything else as an I/O error.
            errno = document.pages->Stopped() ? ECANCELED : EIO;
            return false;
        }
        return file.Commit();
    }

  private:
    bool windows_;
    std::unique_ptr<OwnGuiApplication> ownApplication_;
};

}  // namespace

std::unique_ptr<PrintBackend> InstallQtPrinting(bool windows) {
    // qobject_cast fails for a bare QGuiApplication or QCoreApplication, so windowed printing
    // demands a full QApplication.
    if (windows && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation("Printing with windows needs a QApplication");
    return SetPrintBackend(std::make_unique<QtPrinting>(windows));
}

}  // namespace platform
