// Printing, plot copies and the residual views under the Qt back end: a
// copied data plot and distribution plot are offered as SVG with an image; a
// fitted set with a
// c(s) distribution written to a one-page PDF with the fit information, its
// page rendered by pdftoppm for a person to look at (printed_page.png), the
// window's colours unchanged afterwards; and the residual bitmap under the
// residual plot, the temperature plot and the residual histogram as the
// window shows them (residual_bitmap.png, temperature_plot.png,
// residual_histogram.png); Print with its defaults, which offers a PDF file
// beside the data (print_dialog_offer.png); and a page for a PDF file that
// cannot be written, said with the file and the reason (print_failure_box.png).
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/fit_info_text.h"
#include "platform/system.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "plot/scan_colors.h"
#include "state/model_flags.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/fitted_scans_window.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

// What the program wrote, or nothing when it failed.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers "print with last best-fit information?" with No.
void AnswerNo(QWidget* box) {
    auto* question = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(question, nullptr);
    question->button(QMessageBox::No)->click();
}

class PrintingQtTest : public FittedScansWindowFixture {
  protected:
    void TearDown() override {
        bShowResidualsBitmap = 0;
        BitmapFullScale = 0.05f;
        bShowResidualsHistogram = 0;
        FittedScansWindowFixture::TearDown();
    }
    // A c(s) over 0-15 S with peaks at 3 and 7 S, shown below the data.
    void ShowTwoPeaks() {
        SetTwoPeaks(1.0, 1.5);
        ShowDistributionPlot();
        ASSERT_TRUE(pContiDistPlot);
    }
    QImage ShownAfterRepaint() {
        EXPECT_TRUE(repaint());
        return window().frame().grab().toImage();
    }
    modeltest::ModelGlobalsGuard modelGuard;
};

}  // namespace

TEST_F(PrintingQtTest, AFittedSetWithItsDistributionIsPrintedToAOnePagePdf) {
    LoadFittedScans();
    ShowTwoPeaks();
    Meniscus.fValue = 6.05f;
    Bottom.fValue = 7.15f;
    FitLeftLim = 6.1f;
    FitRightLim = 7.0f;
    ASSERT_TRUE(repaint());
    const QString pdf = folder_.filePath("printout.pdf");
    const platform::PrintOutcome outcome = platform::printPageToPdf(
        pdf.toStdString(), "Velmor Printout", [&](platform::Canvas& dc, platform::Size page) {
            PrintWindowPage(main(), dc, page, true);
        });
    ASSERT_EQ(outcome.result, platform::PrintResult::Printed);
    for (int i = 1; i <= nScans; ++i) {
        EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveColor(i - 1), ScanColor(i)) << "window colours";
    }

    const QString info = RunTool("pdfinfo", {pdf}).value_or(QString());
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) reads the file";
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";

    const QString png = folder_.filePath("printed_page");
    ASSERT_TRUE(RunTool("pdftoppm", {"-png", "-r", "80", "-singlefile", pdf, png}));
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(saveScreenshot(page, "printed_page.png"));
    // The page carries ink: the black curves, frames and texts.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            dark += qGray(page.pixel(x, y)) < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 2000);
}

// Print with everything as offered: the dialog offers a PDF file beside the
// data, not a folder, and accepting it as it stands prints the page there
// (print_dialog_offer.png).
TEST_F(PrintingQtTest, PrintWithItsDefaultsWritesThePdfBesideTheData) {
    LoadFittedScans();
    ASSERT_TRUE(repaint());
    const QString offered = QString::fromStdString(szDataFolder) + "velmor-printout.pdf";
    ASSERT_FALSE(QFile::exists(offered));
    ModalScript script({
        AnswerNo,
        [&](QWidget* dialog) {
            auto* print = qobject_cast<QPrintDialog*>(dialog);
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(print->printer()->outputFileName(), offered);
            EXPECT_TRUE(saveScreenshot(print->grab().toImage(), "print_dialog_offer.png"));
            print->accept();
        },
    });
    main().DispatchCommand(234);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    QFile pdf(offered);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == QByteArray("%PDF-"));
}

// Print chosen with the print dialog's PDF file in a folder that does not
// exist (removed after the dialog checked it), or on a full disk over an
// earlier printout: the box names the file and the system's reason, and the
// earlier printout stays as it was (print_failure_box.png).
TEST_F(PrintingQtTest, APdfThatCannotBeWrittenIsNamedWithTheReason) {
    LoadFittedScans();
    ASSERT_TRUE(repaint());
    const QString earlier = folder_.filePath("earlier.pdf");
    ASSERT_TRUE(platform::replaceFileWhole(earlier.toStdString(), "earlier printout"));
    struct Case {
        QString pdf;
        QString reason;
        bool fullDisk;
    };
    const Case cases[] = {
        {folder_.filePath("gone/printout.pdf"), "No such file or directory", false},
        {earlier, "No space left on device", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf.toStdString());
        std::optional<platform::FailingWritesForTests> full;
        if (c.fullDisk) {
            full.emplace(100);
        }
        QString shown;
        ModalScript script({
            AnswerNo,
            [&](QWidget* dialog) {
                auto* print = qobject_cast<QPrintDialog*>(dialog);
                ASSERT_NE(print, nullptr);
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(c.pdf);
                // Closed as accepted without the dialog's own check of the
                // file, as when the folder goes between the dialog and the
                // print.
                print->done(QDialog::Accepted);
            },
            [&](QWidget* box) {
                auto* failure = qobject_cast<QMessageBox*>(box);
                ASSERT_NE(failure, nullptr);
                shown = failure->text();
                EXPECT_EQ(failure->windowTitle(), "ERROR");
                if (!c.fullDisk) {
                    EXPECT_TRUE(saveScreenshot(failure->grab().toImage(), "print_failure_box.png"));
                }
                failure->button(QMessageBox::Ok)->click();
            },
        });
        main().DispatchCommand(234);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(shown, "could not print the page into " + c.pdf + ":\n" + c.reason);
    }
    EXPECT_FALSE(QFile::exists(cases[0].pdf));
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier printout"));
}

TEST_F(PrintingQtTest, TheResidualViewsAreShownAsTheWindowDrawsThem) {
    LoadFittedScans();
    BitmapFullScale = 0.004f;
    bShowResidualsBitmap = 1;
    EXPECT_TRUE(saveScreenshot(ShownAfterRepaint(), "residual_bitmap.png"));
    bShowResidualsBitmap = 0;

    const float temperatures[] = {0, 20.0f, 20.4f, 19.8f};
    for (int s = 1; s <= nScans; ++s) {
        pScanHeaders[static_cast<std::size_t>(s)].fTemperature = temperatures[s];
    }
    main().DispatchCommand(537);
    EXPECT_TRUE(saveScreenshot(ShownAfterRepaint(), "temperature_plot.png"));

    ModalScript script({[](QWidget* box) {
        auto* question = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::No)->click();
    }});
    main().DispatchCommand(943);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(saveScreenshot(ShownAfterRepaint(), "residual_histogram.png"));
}

// Copy Data Plot (answered No twice) and Copy Distribution Plot put SVG and
// an image on the clipboard together.
TEST_F(PrintingQtTest, CopiedPlotsAreOfferedAsSvgAndImage) {
    LoadFittedScans();
    ShowTwoPeaks();
    const auto press = [](QMessageBox::StandardButton which) {
        return [which](QWidget* box) {
            auto* question = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(question, nullptr);
            question->button(which)->click();
        };
    };
    for (int id : {205, 273}) {
        QApplication::clipboard()->clear();
        std::vector<ModalScript::Action> answers;
        if (id == 205) {
            answers = {press(QMessageBox::No), press(QMessageBox::No)};
        }
        ModalScript script(std::move(answers));
        main().DispatchCommand(id);
        EXPECT_TRUE(script.finished()) << id;
        EXPECT_EQ(script.unexpected(), 0) << id;
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr) << id;
        EXPECT_TRUE(data->hasFormat("image/svg+xml")) << id;
        EXPECT_TRUE(data->hasImage()) << id;
        const QString svg = QString::fromUtf8(data->data("image/svg+xml"));
        EXPECT_TRUE(svg.contains("<path") || svg.contains("<polyline")) << id;
        EXPECT_FALSE(svg.contains("<image")) << id;
    }
}
