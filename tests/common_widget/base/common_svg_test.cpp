/*
 * Shows SVG pictures from assets and from HTTP addresses and checks their state, size and painted
 * pixels. Assets are ready as soon as the widget is constructed, while an address is loading until
 * pictureChanged is emitted, so those tests wait for the signal before they look. The colour tests
 * grab the widget and read its middle pixel, and they depend on the theme mode shared by the
 * process. Downloads are answered by a local FakeBackend that also records the requests made.
 */
#include "common_widget/common_svg.h"
#include "fake_backend.h"
#include "fake_http_reply.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A filled rectangle in one colour, twice as wide as high: the middle pixel is known to be green,
// and a width can be worked out from a height.
const QByteArray kSquareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
<rect x="0" y="0" width="20" height="10" fill="#00ff00"/></svg>)";

// grab() renders the widget without it being shown. The middle is taken from the image's own size,
// which may differ from the widget's on a scaled display.
QRgb centrePixel(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(CommonSvgTest, EmptyPathDrawsNothingAndTakesNoSpaceInARow) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new CommonSvg(QString());
    layout->addWidget(icon);
    layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/flag_myanmar.svg"), 24, 24));
    row.show();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->sizeHint(), QSize(0, 0));
    // The empty icon is hidden, and a box layout skips hidden widgets together with their spacing.
    // A visible icon of width 0 would give 0 + 10 + 24 = 34.
    EXPECT_EQ(row.sizeHint().width(), 24); // no spacing for the empty icon

    icon->setIconPath(QStringLiteral("assets/svgs/flag_myanmar.svg"));
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->hasPicture());
}

// A missing asset is settled at once as well: it has no picture, yet it does not count as loading.
TEST(CommonSvgTest, AssetPathsAreReadFromTheAssetsAndMissingOnesDrawNothing) {
    CommonSvg asset(QStringLiteral("assets/svgs/flag_myanmar.svg"));
    EXPECT_TRUE(asset.hasPicture());
    EXPECT_FALSE(asset.isLoading());
    CommonSvg missing(QStringLiteral("assets/svgs/no_such_icon.svg"));
    EXPECT_FALSE(missing.hasPicture());
    EXPECT_FALSE(missing.isLoading());
}

// Without a tint the effective colour is invalid and the picture keeps its own colours. The theme
// colour applies once asked for, and a colour set by hand wins over it.
TEST(CommonSvgTest, TintColourWinsOverThemeColourAndPaintsOnlyThePicture) {
    CommonSvg icon(QStringLiteral("assets/svgs/flag_myanmar.svg"), 24, 24);
    EXPECT_FALSE(icon.effectiveColor().isValid());
    icon.setUseThemeColor(true);
    EXPECT_EQ(icon.effectiveColor().rgba(), 0xFF1D2AA6u);
    icon.setColor(QColor::fromRgba(0xFFEF4444));
    EXPECT_EQ(icon.effectiveColor().rgba(), 0xFFEF4444u);
    icon.resize(24, 24);
    EXPECT_EQ(centrePixel(icon), 0xFFEF4444u);
}

// Tinted pictures are kept between paints; a new tint or a theme switch must still show
// in the next paint, for this icon and for others of the same picture.
TEST(CommonSvgTest, KeptTintedPicturesFollowColourAndTheme) {
    // Set here because the mode is shared and the first colour read must be the light one.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    const QString path = QStringLiteral("assets/svgs/flag_myanmar.svg");
    CommonSvg themed(path, 24, 24);
    themed.setUseThemeColor(true);
    themed.resize(24, 24);
    CommonSvg tinted(path, 24, 24, QColor::fromRgba(0xFFEF4444));
    tinted.resize(24, 24);
    const QRgb lightTitle = themed.effectiveColor().rgba();
    EXPECT_EQ(centrePixel(themed), lightTitle);
    EXPECT_EQ(centrePixel(tinted), 0xFFEF4444u);

    // Both icons draw the same asset, so a new tint for one must not repaint the other.
    tinted.setColor(QColor::fromRgba(0xFF22C55E));
    EXPECT_EQ(centrePixel(tinted), 0xFF22C55Eu);
    EXPECT_EQ(centrePixel(themed), lightTitle);

    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    const QRgb darkTitle = themed.effectiveColor().rgba();
    EXPECT_NE(darkTitle, lightTitle);
    EXPECT_EQ(centrePixel(themed), darkTitle);
    // Going back to light checks that the picture kept for dark is not shown again, and it also
    // leaves the shared mode as it was set at the start.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    EXPECT_EQ(centrePixel(themed), lightTitle);
}

TEST(CommonSvgTest, HttpPathsAreFetchedOnceForEveryViewOfTheAddress) {
    FakeBackend backend;
    ASSERT_TRUE(backend.start()) << backend.errorString().toStdString();
    backend.on("GET", QStringLiteral("/logo.svg"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, kSquareSvg, "image/svg+xml");
    });
    const QString url = backend.httpBaseUrl() + QStringLiteral("/logo.svg");

    CommonSvg first(url);
    first.setHeight(20); // width follows the picture's 2:1 shape
    CommonSvg second(url);
    EXPECT_TRUE(first.isLoading());
    // The spy is attached before the event loop runs, so the signal cannot slip by. Both views
    // were created while the download was open, and a single request must serve them.
    QSignalSpy loaded(&second, &CommonSvg::pictureChanged);
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_TRUE(first.hasPicture());
    EXPECT_TRUE(second.hasPicture());
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/logo.svg")).size(), 1);
    // Only the height was given: 20 high at 2:1 makes 40 wide.
    EXPECT_EQ(first.sizeHint(), QSize(40, 20));

    first.resize(first.sizeHint());
    EXPECT_EQ(centrePixel(first), 0xFF00FF00u);
}

TEST(CommonSvgTest, FailedDownloadLeavesAnEmptyPicture) {
    FakeBackend backend;
    ASSERT_TRUE(backend.start());
    const QString url = backend.httpBaseUrl() + QStringLiteral("/missing.svg");
    CommonSvg icon(url);
    QSignalSpy done(&icon, &CommonSvg::pictureChanged);
    // No reply is registered for this path. The signal must come after a failure too, since it is
    // what tells a waiting view that loading is over.
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(icon.hasPicture());
    EXPECT_FALSE(icon.isLoading());
}
