#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/clipboard_picture.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/memory_reuse.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/template_dialog.h"
#include "platform/threads.h"

namespace platform::qt {

namespace {

// How often a polling computation lets Qt process its events at most.
constexpr auto kPumpInterval = std::chrono::milliseconds(25);
// The longest a waiting poll sleeps before it looks at the queue again.
constexpr int kWaitSliceMs = 50;
// Width in pixels of the image a clipboard picture is rendered to.
constexpr int kClipboardPictureWidth = 1300;

// One page drawn on a paged device, in its pixels over the printable area;
// false when the device cannot be opened or finished.
bool drawOnePage(QPagedPaintDevice& device, int resolution, const PageDrawer& draw) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const QSize page = device.pageLayout().paintRectPixels(resolution).size();
    PainterCanvas canvas(std::make_shared<PainterSurface>(painter, page));
    draw(canvas, Size{page.width(), page.height()});
    return painter.end();
}

// The page made as a PDF in memory, with the page layout and resolution
// given, then written into the file whole (replaceFileWhole): a folder that
// does not exist, a file that cannot be written or a full disk comes back
// with the system's reason, and an earlier file stays as it was.
PrintOutcome printPdf(const QString& path, const QPageLayout& layout, int resolution,
                      const QString& title, const PageDrawer& draw) {
    const std::string file = path.toStdString();
    if (file.empty()) {
        return {PrintResult::Failed, {}, "no file name was given"};
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(layout);
        writer.setResolution(resolution);
        writer.setTitle(title);
        if (!drawOnePage(writer, resolution, draw)) {
            return {PrintResult::Failed, file, "the page could not be made"};
        }
    }
    const QByteArray& bytes = pdf.data();
    const WriteResult written = replaceFileWhole(
        file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written) {
        return {PrintResult::Failed, file, written.reason};
    }
    return {PrintResult::Printed, file, {}};
}

// The page on the printer the print dialog chose, or into its PDF file.
PrintOutcome printOnePage(QPrinter& printer, const PageDrawer& draw) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printPdf(printer.outputFileName(), printer.pageLayout(), printer.resolution(),
                        printer.docName(), draw);
    }
    if (!drawOnePage(printer, printer.resolution(), draw)) {
        return {
            PrintResult::Failed,
            {},
            "the printer \"" + printer.printerName().toStdString() + "\" did not take the page"};
    }
    return {PrintResult::Printed, {}, {}};
}

}  // namespace

QtBackend::QtBackend() {
    KeepFreedMemoryForReuse();
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<QtWindow>(QtWindow::Host{
        .posted = [this] { scheduleDispatch(); },
        .handler = [this] { return handler_; },
        .busy = [this] { return busy(); },
        .closing =
            [this] {
                if (closeCommand_ != 0) {
                    window_->postMessage(makeMessage(Msg::Command, closeCommand_));
                } else {
                    postQuit(0);
                }
            },
    });
}

QtBackend::~QtBackend() = default;

template <class Work>
auto QtBackend::modal(Work&& work) {
    using Result = decltype(work());
    Result result{};
    platform::runOnWindowThread([&] {
        ++busy_;
        struct Leave {
            QtBackend& backend;
            ~Leave() {
                if (--backend.busy_ == 0 && !backend.window_->queue().empty()) {
                    backend.scheduleDispatch();
                }
            }
        } leave{*this};
        result = work();
    });
    return result;
}

Answer QtBackend::messageBox(std::string_view text, std::string_view caption, BoxStyle style) {
    return modal([&] {
        return showMessageBox(text, caption, style, ownerWidget(style.owner, &window_->frame()));
    });
}

void QtBackend::beep(Icon) {
    onGuiThread([] { QApplication::beep(); });
}

std::optional<std::string> QtBackend::promptLine(std::string_view caption, std::string_view prompt,
                                                 std::string_view initial, int maxChars,
                                                 Owner owner) {
    return modal([&] {
        return askLine(caption, prompt, initial, maxChars, ownerWidget(owner, &window_->frame()));
    });
}

std::string QtBackend::editText(std::string_view caption, std::string_view initial,
                                std::size_t maxChars) {
    return modal([&] { return editTextWindow(caption, initial, maxChars, &window_->frame()); });
}

FileDialogResult QtBackend::openFileDialog(const FileDialogSpec& spec) {
    return modal([&] { return runFileDialog(spec, false, &window_->frame()); });
}

FileDialogResult QtBackend::saveFileDialog(const FileDialogSpec& spec) {
    return modal([&] { return runFileDialog(spec, true, &window_->frame()); });
}

Answer QtBackend::runDialog(const DialogTemplate& dialog, Transfer& record,
                            const std::function<bool(const Transfer&)>& canClose) {
    return modal([&] { return runTemplateDialog(dialog, record, canClose, &window_->frame()); });
}

Window& QtBackend::mainWindow() {
    return *window_;
}

int QtBackend::runMessageLoop(WindowHandler& handler) {
    handler_ = &handler;
    if (!quitRequested_) {
        window_->frame().showOnScreen();
        window_->client().setFocus();
        window_->invalidate(true);
        scheduleDispatch();
        QApplication::exec();
    }
    handler_ = nullptr;
    quitRequested_ = false;
    return quitCode_;
}

void QtBackend::postQuit(int exitCode) {
    quitCode_ = exitCode;
    quitRequested_ = true;
    // A loop that ended on the flag alone leaves this call behind; it must not
    // end the next loop.
    QMetaObject::invokeMethod(
        &relay_,
        [this, exitCode] {
            if (quitRequested_) {
                QCoreApplication::exit(exitCode);
            }
        },
        Qt::QueuedConnection);
}

void QtBackend::scheduleDispatch() {
    if (!dispatchScheduled_.exchange(true)) {
        QMetaObject::invokeMethod(
            &relay_, [this] { dispatchOne(); }, Qt::QueuedConnection);
    }
}

// One message per turn of the event loop, so that painting and the other
// events of Qt keep their place between the program's messages.
void QtBackend::dispatchOne() {
    dispatchScheduled_ = false;
    if (!handler_ || busy() || quitRequested_) {
        return;
    }
    std::optional<Message> message = window_->queue().take(Take::Any);
    if (!message) {
        return;
    }
    ++busy_;
    struct Leave {
        QtBackend& backend;
        ~Leave() {
            --backend.busy_;
            if (!backend.window_->queue().empty()) {
                backend.scheduleDispatch();
            }
        }
    } leave{*this};
    handler_->onMessage(*message);
}

void QtBackend::pumpEvents(bool always) {
    const auto now = std::chrono::steady_clock::now();
    if (always || now - lastPump_ >= kPumpInterval) {
        lastPump_ = now;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

std::optional<Message> QtBackend::takeMessage(Take take, int waitMs) {
    if (!isGuiThread()) {
        return std::nullopt;
    }
    ++busy_;
    struct Leave {
        int& busy;
        ~Leave() { --busy; }
    } leave{busy_};
    // A look for keyboard messages alone is made where no key may be missed
    // (the end of a computation, between the sets of a series) and seldom:
    // it takes every input Qt holds, however recently the events were
    // processed.
    pumpEvents(take == Take::Keyboard);
    if (std::optional<Message> message = window_->queue().take(take)) {
        return message;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (waitMs != 0) {
        int slice = kWaitSliceMs;
        if (waitMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            slice = std::min<int>(slice, static_cast<int>(left.count()));
        }
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(slice);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        lastPump_ = std::chrono::steady_clock::now();
        if (std::optional<Message> message = window_->queue().take(take)) {
            return message;
        }
    }
    return std::nullopt;
}

void QtBackend::wakeWindowThread() {
    QMetaObject::invokeMethod(
        &relay_, [] { platform::serveWindowThreadRequests(); }, Qt::QueuedConnection);
}

bool QtBackend::clipboardText(std::string_view text) {
    const QString string = qtText(text);
    return onGuiThread([&] {
        QApplication::clipboard()->setText(string);
        return true;
    });
}

// The picture goes to the clipboard twice, offered together: as SVG of the
// region it draws in, and as an image of that region drawn on white.
bool QtBackend::clipboardPicture(const Metafile& picture) {
    const QRect region = drawnRegion(picture);
    if (region.isEmpty()) {
        return false;
    }
    const QByteArray svg = svgOfRegion(picture, region);
    const QImage image = imageOfRegion(picture, region, kClipboardPictureWidth);
    return onGuiThread([&] {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/svg+xml"), svg);
        data->setImageData(image);
        QApplication::clipboard()->setMimeData(data);
        return true;
    });
}

bool QtBackend::clipboardBitmap(const Bitmap& bitmap) {
    const QImage image = imageOf(bitmap);
    return onGuiThread([&] {
        QApplication::clipboard()->setImage(image);
        return true;
    });
}

// The print dialog chooses the printer (or a PDF file where there is none);
// the page is then drawn in the printer's device pixels.
PrintOutcome QtBackend::printPage(std::string_view jobName, const PageDrawer& draw,
                                  std::string_view suggestedFile) {
    return modal([&] {
        if (!printer_) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setPageOrientation(QPageLayout::Landscape);
        }
        printer_->setDocName(qtText(jobName));
        // Without a file name the dialog offers a folder, which cannot be
        // printed into; the file the user named last is kept.
        if (printer_->outputFileName().isEmpty()) {
            printer_->setOutputFileName(qtText(suggestedFile));
        }
        QPrintDialog dialog(printer_.get(), &window_->frame());
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() != QDialog::Accepted) {
            return PrintOutcome{PrintResult::Cancelled, {}, {}};
        }
        return printOnePage(*printer_, draw);
    });
}

bool QtBackend::printerSetup() {
    if (!printer_) {
        return false;
    }
    return modal([&] {
        QPageSetupDialog dialog(printer_.get(), &window_->frame());
        dialog.setWindowModality(Qt::ApplicationModal);
        return dialog.exec() == QDialog::Accepted;
    });
}

PrintOutcome QtBackend::printPageToPdf(std::string_view path, std::string_view jobName,
                                       const PageDrawer& draw) {
    return onGuiThread([&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Landscape);
        return printPdf(qtText(path), printer.pageLayout(), printer.resolution(), qtText(jobName),
                        draw);
    });
}

}  // namespace platform::qt
