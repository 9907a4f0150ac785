// The Qt backend's printing: Qt's own print dialog (Qt PrintSupport) and a QPrinter at
// its full resolution, the pages painted by the code that paints the screen's pictures
// (qt_picture.h), so that texts stay text, in the program's own font embedded, and lines
// stay vectors. Its "print to file" gives a PDF, named after the document. The printer
// draws from the paper's corner (full page), as the layer lays the pages out. Where the
// system has no printer, the dialog offers the file alone.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "platform/backend.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_print_dialog.h"
#include "platform/qt/qt_program_font.h"

namespace qt_backend {

namespace {

QString &pdfWithoutDialog() {
    static QString path;
    return path;
}

// The printer as the user left it: the paper it has, the pages asked for. False where
// the user cancelled.
bool ask(QPrinter &printer) {
    QWidget *owner = QApplication::activeWindow();
    if (!owner && CurrentState())
        owner = CurrentState()->mainForm;
    QPrintDialog dialog(&printer, owner);
    dialog.setFont(ProgramFont());
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (owner && owner->isVisible() &&
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        owner->activateWindow();
    return accepted;
}

// Why the job did not print, in the user's words: the file, or the printer, by its name.
void refused(const backend::PrintRequest &request, const QPrinter &printer) {
    if (!request.refused)
        return;
    const QString file = printer.outputFileName();
    const QString why =
        !file.isEmpty() ? QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(file))
                        : QStringLiteral("打印机“%1”未接受打印任务。").arg(printer.printerName());
    request.refused(why.toStdString());
}

} // namespace

void PrintToPdfWithoutDialog(const QString &path) {
    pdfWithoutDialog() = path;
}

} // namespace qt_backend

namespace backend {

static bool printNow(const PrintRequest &request) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(request.name));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    if (const QString &pdf = qt_backend::pdfWithoutDialog(); !pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else if (!qt_backend::ask(printer)) {
        return false;
    }
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const std::vector<display::List> pages = request.layOut({paper.width(), paper.height()});

    // The pages the dialog asked for, counted from 1; none asked is all of them.
    int first = 1, last = static_cast<int>(pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return false;
    // A printer that cannot start the job (gone, refusing it, or a file that cannot be
    // written) tells nobody but the log: the user is told here.
    QPainter painter;
    if (!painter.begin(&printer)) {
        qt_backend::refused(request, printer);
        return false;
    }
    const qreal ratio = printer.resolution() / 96.0;
    bool printed = true;
    for (int page = first; page <= last && printed; ++page) {
        if (page > first)
            printed = printer.newPage();
        if (printed)
            qt_backend::PaintPicture(painter, pages[static_cast<std::size_t>(page - 1)], ratio);
    }
    if (!painter.end() || !printed || printer.printerState() == QPrinter::Error) {
        qt_backend::refused(request, printer);
        return false;
    }
    return true;
}

// The dialog's modal loop, and the printing, are over by now: the continuation runs in the
// handler that showed it.
void Print(const PrintRequest &request, const std::function<void(bool printed)> &done) {
    const bool printed = printNow(request);
    if (done)
        done(printed);
}

} // namespace backend
