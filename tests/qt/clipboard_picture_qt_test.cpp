// A plot copied to the clipboard: offered as SVG and as an image together;
// the SVG is at most 130 x 90 mm in the drawn region's proportions, its view
// box is that region, and it holds paths and texts but no embedded image.
// The SVG rendered by QSvgRenderer and the bitmap are saved side by side for
// a person to look at.
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "platform/qt/clipboard_picture.h"
#include "platform/system.h"
#include "plot/winplot.h"
#include "qt_test_support.h"

namespace {

using velmor_qt_test::QtFixture;

// Reads a length in millimetres from the first attribute that matches: width="130mm" gives 130.
// The unit in the pattern passes over unitless attributes such as stroke-width="1". Without a
// match the capture is empty and the result is 0, which fails the size checks of the test.
double Attribute(const QString& svg, const QString& name) {
    const QRegularExpression number(name + "=\"([0-9.]+)mm\"");
    return number.match(svg).captured(1).toDouble();
}

// The curve refers to the two vectors and the plot is given the curve's address, so the plot is
// declared last and is destroyed first.
class ClipboardPictureTest : public QtFixture {
  protected:
    void SetUp() override {
        QtFixture::SetUp();
        constexpr int n = 50;
        x.Attach(xs, n, 1);
        y.Attach(ys, n, 1);
        // The points fill elements 1 to 50, which is why the arrays have 51. The curve is a smooth
        // step from radius 6.02 to 7.0 that passes 0.5 at 6.5, where k is 25.
        for (int k = 1; k <= n; ++k) {
            xs[k] = 6.0f + 0.02f * k;
            ys[k] = 1.0f / (1.0f + std::exp(-(xs[k] - 6.5f) * 20.0f));
        }
        plot.Place(50, 75, 475, 975);
        plot.AddCurve(&curve);
        plot.SetXLabel("radius [cm]");
        plot.SetYLabel("signal");
        plot.FullScale();
        plot.Draw();
        // A fatal failure in SetUp skips the test body, which dereferences this picture.
        ASSERT_TRUE(plot.hMetafile);
    }
    float xs[51] = {};
    float ys[51] = {};
    CVector x, y;
    CCurve curve{&x, &y};
    CWINPlot plot;
};

}  // namespace

TEST_F(ClipboardPictureTest, APlotGoesToTheClipboardAsSvgAndImage) {
    const platform::Metafile& picture = *plot.hMetafile;
    const QRect region = platform::qt::drawnRegion(picture);
    ASSERT_FALSE(region.isEmpty());
    // The region must be narrower than the full extent; otherwise the view box check below could
    // not tell the two apart.
    EXPECT_LT(region.width(), picture.extent().width())
        << region.left() << "," << region.top() << " " << region.width() << "x" << region.height();

    ASSERT_TRUE(platform::clipboardPicture(picture));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("image/svg+xml"));
    ASSERT_TRUE(data->hasImage());
    const QString svg = QString::fromUtf8(data->data("image/svg+xml"));

    const double width = Attribute(svg, "width");
    const double height = Attribute(svg, "height");
    // At least one side must reach its limit, while the next two checks keep both within it. A
    // region twice as wide as high would give 130 x 65, a square one 90 x 90.
    EXPECT_TRUE(std::abs(width - 130.0) < 0.1 || std::abs(height - 90.0) < 0.1)
        << width << " x " << height;
    EXPECT_LE(width, 130.05);
    EXPECT_LE(height, 90.05);
    const double proportion = static_cast<double>(region.width()) / region.height();
    // The ratio of the two proportions is compared with 1, so the tolerance is a relative 0.1
    // percent whatever the region's shape.
    EXPECT_NEAR(width / height / proportion, 1.0, 0.001);
    const QString viewBox = QString("viewBox=\"%1 %2 %3 %4\"")
                                .arg(region.left())
                                .arg(region.top())
                                .arg(region.width())
                                .arg(region.height());
    EXPECT_TRUE(svg.contains(viewBox)) << viewBox.toStdString();
    EXPECT_TRUE(svg.contains("<path") || svg.contains("<polyline"));
    EXPECT_TRUE(svg.contains("radius [cm]")) << "texts stay text";
    EXPECT_FALSE(svg.contains("<image")) << "no embedded image";

    QSvgRenderer renderer(data->data("image/svg+xml"));
    ASSERT_TRUE(renderer.isValid());
    const QImage bitmap = qvariant_cast<QImage>(data->imageData());
    // Two pictures of the bitmap's size with a gap of 20 pixels between them, so the second starts
    // at the width plus 20.
    QImage side(bitmap.width() * 2 + 20, bitmap.height(), QImage::Format_RGB32);
    side.fill(Qt::gray);
    QPainter painter(&side);
    QImage rendered(bitmap.size(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        // The inner block ends this painter before the image it paints on is drawn into the other
        // one.
        QPainter svgPainter(&rendered);
        renderer.render(&svgPainter);
    }
    painter.drawImage(0, 0, rendered);
    painter.drawImage(bitmap.width() + 20, 0, bitmap);
    // Painting has to end before the image is saved, as this painter would otherwise stay active
    // until the test returns.
    painter.end();
    EXPECT_TRUE(velmor_qt_test::saveScreenshot(side, "clipboard_picture_svg_and_bitmap.png"));
}
