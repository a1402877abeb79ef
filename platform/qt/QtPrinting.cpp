#include "platform/qt/QtPrinting.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/qt/CanvasReplay.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Printing.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

namespace platform {
namespace {

// The offscreen Qt GUI application a headless run needs for fonts and the PDF writer.
class OwnGuiApplication {
  public:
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
    const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Paints every page, each page's points onto the whole sheet; false when the device takes no page.
bool Paint(QPagedPaintDevice& device, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect sheet = painter.viewport();
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        painter.save();
        painter.setWindow(0, 0, document.pageSize.cx, document.pageSize.cy);
        painter.setViewport(sheet);
        ReplayCanvas(painter, document.pages[i].operations);
        painter.restore();
    }
    return painter.end();
}

QString TitleOf(const PrintDocument& document) {
    TFont font;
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
        return Paint(printer, document);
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
        return true;
    }

    bool WritePdf(const PrintDocument& document, const std::string& path) override {
        if (!QGuiApplication::instance()) ownApplication_ = std::make_unique<OwnGuiApplication>();
        // Made in memory and written as one file, so a failed write says why (errno) and leaves
        // nothing half written.
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setTitle(TitleOf(document));
            writer.setCreator(QStringLiteral("QVR"));
            writer.setPageLayout(LayoutOf(document));
            if (!Paint(writer, document)) {
                errno = EIO;
                return false;
            }
        }
        return WriteFileAtomically(path,
                                   std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }

  private:
    bool windows_;
    std::unique_ptr<OwnGuiApplication> ownApplication_;
};

}  // namespace

std::unique_ptr<PrintBackend> InstallQtPrinting(bool windows) {
    if (windows && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation("Printing with windows needs a QApplication");
    return SetPrintBackend(std::make_unique<QtPrinting>(windows));
}

}  // namespace platform
