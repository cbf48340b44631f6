/*
 * Checks the parts around the picture: the expiry countdown, the filmstrip, the background pattern
 * and the loading pill. Time comes from the harness clock, so animations and ticks move only when
 * a test calls advance(), and values halfway through an animation can be checked. Thumbnails and
 * glyphs load asynchronously and are awaited with spinUntil. Each widget is built on the fixture's
 * window and most also use its container, so the window is torn down first.
 */
#include "common_widget/decor/markup_background_pattern.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/memory_image_cache.h"
#include "features/conversation/presentation/widgets/image_viewer/expiry_countdown_bar.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_filmstrip.h"
#include "l10n/app_localizations_scope.h"

#include "api_harness.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An expiry clock of `windowSeconds` with `remainingMs` left at `now`.
ExpiringMessage clockWithLeft(const QDateTime& now, qint64 windowSeconds, qint64 remainingMs) {
    ExpiringMessage clock;
    clock.messageId = QStringLiteral("m-1");
    clock.conversationSlug = QStringLiteral("room");
    clock.windowSeconds = windowSeconds;
    // Moves the start back so that the window ends `remainingMs` after `now`. With a 10 s window
    // and 6,500 ms left, the start is 3,500 ms before `now`. If more time is left than the window
    // holds, the start lies in the future.
    clock.startedAt = now.addMSecs(remainingMs - windowSeconds * 1000);
    return clock;
}

// Works only on an image that was filled with transparency before drawing, as any pixel with some
// alpha counts as drawn.
bool anyPixelDrawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

class ViewerChromeTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        new AppLocalizationsScope(window.get());
        window->resize(1280, 800);
    }
    // Widgets in the window were given a reference to the container, so they have to be gone
    // before it is.
    void TearDown() override {
        window.reset();
        container.reset();
    }

    ApiHarness api;
    // This initializer takes the address of `api.time`, so `api` must stay declared above it. Each
    // test gets an empty memory cache, so thumbnails fetched by one test cannot satisfy another.
    std::unique_ptr<ProviderContainer> container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            imageCacheProvider.overrideWith([](Ref&) -> std::shared_ptr<ImageCache> {
                return std::make_shared<MemoryImageCache>();
            })},
        &api.time);
    std::unique_ptr<QWidget> window;
};

TEST_F(ViewerChromeTest, CountdownPillRoundsTheSecondsLeftUp) {
    struct Case {
        qint64 remainingMs;
        const char* label;
    };
    // Part seconds round up first and whole minutes are then cut down. 59,200 ms becomes 60 s and
    // shows "1m", 400 ms shows "1s", and 130,500 ms becomes 131 s and shows "2m". Only a remainder
    // of zero shows "0s".
    const Case cases[] = {{75'000, "1m"}, {59'200, "1m"}, {60'000, "1m"}, {59'000, "59s"},
                          {400, "1s"},    {1'000, "1s"},  {0, "0s"},      {130'500, "2m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The bar lives on the stack although it has a parent. It is destroyed at the end of each
        // round and leaves the window's child list then, so the window does not delete it again.
        ExpiryCountdownBar bar(*container, clockWithLeft(api.time.now(), 300, c.remainingMs),
                               window.get());
        EXPECT_EQ(bar.pillText(), QLatin1String(c.label));
        EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("expiryCountdownText"))->text(),
                  QLatin1String(c.label));
    }
}

TEST_F(ViewerChromeTest, CountdownBarAnimatesEachSecondAndChangesColourByTheShareLeft) {
    // The limits belong to the upper band: 0.6 is still blue and 0.3 still amber, while 0.59 and
    // 0.29 fall into the next colour.
    const std::pair<double, QColor> bands[] = {
        {1.0, QColor(0x1D, 0x2A, 0xA6)},  {0.6, QColor(0x1D, 0x2A, 0xA6)},
        {0.59, QColor(0xEE, 0xB4, 0x04)}, {0.3, QColor(0xEE, 0xB4, 0x04)},
        {0.29, QColor(0xFF, 0x2C, 0x2C)}, {0.0, QColor(0xFF, 0x2C, 0x2C)}};
    for (const auto& [fraction, colour] : bands) {
        EXPECT_EQ(ExpiryCountdownBar::colorFor(fraction), colour) << fraction;
    }

    // A 10 s window with 6.5 s left: 65 % now, 55 % a second later.
    auto* bar =
        new ExpiryCountdownBar(*container, clockWithLeft(api.time.now(), 10, 6'500), window.get());
    bar->resize(400, 28);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_DOUBLE_EQ(bar->barValue(), 0.65);
    EXPECT_EQ(bar->barColor(), QColor(0x1D, 0x2A, 0xA6));
    EXPECT_EQ(bar->pillText(), QStringLiteral("7s"));

    // The bar slides from 0.65 towards 0.55 during this second, so after 496 ms it is near 0.60.
    // The following 504 ms complete exactly one second and land on the tick.
    api.time.advance(496);
    EXPECT_GT(bar->barValue(), 0.59);
    EXPECT_LT(bar->barValue(), 0.61) << "half way through the second: half way down";
    api.time.advance(504);
    // The tick at 1 s starts the next second's animation: 55 % -> 45 %, amber.
    EXPECT_DOUBLE_EQ(bar->barValue(), 0.55);
    EXPECT_EQ(bar->barColor(), QColor(0xEE, 0xB4, 0x04));
    EXPECT_EQ(bar->pillText(), QStringLiteral("6s"));

    // Four seconds have passed in total, leaving 2.5 of 10: a share of 0.25, which is below 0.3
    // and so red, and a label rounded up to "3s".
    api.time.advance(3'000);
    EXPECT_DOUBLE_EQ(bar->barValue(), 0.25);
    EXPECT_EQ(bar->barColor(), QColor(0xFF, 0x2C, 0x2C));
    EXPECT_EQ(bar->pillText(), QStringLiteral("3s"));

    // Runs well past the expiry to show that the share and the label stop at zero and do not go
    // negative.
    api.time.advance(10'000);
    EXPECT_DOUBLE_EQ(bar->barValue(), 0.0);
    EXPECT_EQ(bar->pillText(), QStringLiteral("0s"));
}

TEST_F(ViewerChromeTest, FilmstripRevealsTheCurrentThumbnailAndReportsClicks) {
    // clamp(index × 64 − viewport / 2 + 32, 0, max)
    struct Case {
        int index;
        double viewport;
        double maxExtent;
        double offset;
    };
    // Index 2 in a viewport of 300 gives 128 − 150 + 32 = 10. Index 0 would give −118 and is
    // raised to 0. Index 19 would give 1098 and is cut to the maximum of 912, or to 0 when the
    // strip cannot scroll.
    const Case cases[] = {{0, 300, 1000, 0},   {2, 300, 1000, 10}, {10, 300, 1000, 522},
                          {19, 300, 912, 912}, {19, 300, 0, 0},    {5, 100, 1000, 302}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ViewerFilmstrip::revealOffsetFor(c.index, c.viewport, c.maxExtent),
                         c.offset)
            << c.index << " in " << c.viewport;
    }

    QList<Attachment> images;
    for (int i = 0; i < 20; ++i) {
        Attachment a;
        a.id = QString::number(i);
        a.fileUrl = api.url(QStringLiteral("/img/%1.png").arg(i));
        images.append(a);
    }
    QList<int> picked;
    auto* strip = new ViewerFilmstrip(
        *container, images, 0, [&](int i) { picked.append(i); }, window.get());
    strip->setWidthLimit(316); // a 300 px viewport inside the 8 px padding
    strip->resize(strip->sizeHint());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(strip->width(), 316);
    // 20 thumbnails of 56 with 19 gaps of 8 = 1272, in a 300 px viewport.
    EXPECT_DOUBLE_EQ(strip->maxScrollExtent(), 972);
    api.time.advance(0);
    EXPECT_DOUBLE_EQ(strip->scrollOffset(), 0);

    // The unclamped target is 1098, so the strip stops at its end, 972. The move takes 200 ms,
    // which makes the 100 ms advance its midpoint.
    strip->setCurrentIndex(19);
    api.time.advance(100);
    EXPECT_GT(strip->scrollOffset(), 972 / 2.0) << "ease-out: more than half way at half time";
    EXPECT_LT(strip->scrollOffset(), 972);
    api.time.advance(100);
    EXPECT_DOUBLE_EQ(strip->scrollOffset(), 972)
        << "the last thumbnail as centred as the end allows";

    strip->setCurrentIndex(10);
    api.time.advance(200);
    EXPECT_DOUBLE_EQ(strip->scrollOffset(), 522);
    const QRect current = strip->thumbRect(10);
    // Thumbnail rectangles are in widget coordinates, after padding and scrolling: 8 + 640 − 522 =
    // 126.
    EXPECT_EQ(current.left(), ViewerFilmstrip::kPadding + 10 * 64 - 522);

    // At this offset thumbnail 11 covers x from 190 to 245. The second click, 4 px beyond its
    // right edge, lands at 249, inside the 8 px gap before thumbnail 12.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->thumbRect(11).center());
    QTest::mouseClick(strip, Qt::LeftButton, {},
                      QPoint(strip->thumbRect(11).right() + 4, current.center().y()));
    EXPECT_EQ(picked, QList<int>{11}) << "a click in a gap selects nothing";
}

TEST_F(ViewerChromeTest, FilmstripFetchesOnlyTheThumbnailsInView) {
    QImage png(8, 8, QImage::Format_ARGB32);
    png.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    QStringList fetched;
    QList<Attachment> images;
    for (int i = 0; i < 30; ++i) {
        const QString path = QStringLiteral("/thumb/%1.png").arg(i);
        api.backend.on("GET", path, [&fetched, bytes, path](const FakeHttpRequest&) {
            fetched.append(path);
            return FakeHttpReply::bytes(200, bytes, "image/png");
        });
        Attachment a;
        a.id = QString::number(i);
        a.fileUrl = api.url(QStringLiteral("/full/%1.png").arg(i));
        // The thumbnail address differs from the full image address, and only the thumbnail paths
        // have a handler that records requests.
        a.fileResizeUrl = api.url(path);
        images.append(a);
    }
    auto* strip = new ViewerFilmstrip(
        *container, images, 0, [](int) {}, window.get());
    // 16 for the padding, 168 for three thumbnails and 16 for two gaps make a strip 200 px wide.
    strip->setWidthLimit(16 + 3 * 56 + 2 * 8); // three thumbnails
    strip->resize(strip->sizeHint());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(spinUntil([&] { return strip->isThumbLoaded(0) && strip->isThumbLoaded(2); }));
    // Three thumbnails are visible; the limit of four tolerates one extra at the edge, but not a
    // strip that loads all 30.
    EXPECT_LE(fetched.size(), 4) << fetched.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(fetched.contains(QStringLiteral("/thumb/29.png")));
    EXPECT_FALSE(strip->isThumbLoaded(29));
}

TEST(MarkupBackgroundPatternGrid, IconsFollowTheRowAndColumnRule) {
    // 200 × 100: three columns (two needed, one more) and two rows.
    const QList<MarkupBackgroundPattern::Cell> cells =
        MarkupBackgroundPattern::cellsFor(QSizeF(200, 100), 6);
    // Cells are 103 apart, starting a quarter cell to the left and half a cell above. The icon is
    // (row × (columns + 4) + column) modulo the icon count, so the second row starts at (1 × 7 +
    // 0) % 6 = 1.
    const QList<MarkupBackgroundPattern::Cell> expected = {
        {QPointF(-25.75, -51.5), 0}, {QPointF(77.25, -51.5), 1}, {QPointF(180.25, -51.5), 2},
        {QPointF(-25.75, 51.5), 1},  {QPointF(77.25, 51.5), 2},  {QPointF(180.25, 51.5), 3},
    };
    EXPECT_EQ(cells, expected);

    // Wider areas shift each row by (columns + 4); the index wraps at the icon count.
    const QList<MarkupBackgroundPattern::Cell> wide =
        MarkupBackgroundPattern::cellsFor(QSizeF(1000, 250), 5);
    // A width of 1000 needs ten cells of 103 and a height of 250 needs three; one more of each
    // gives 11 × 4. With no icons there is nothing to index, so the list is empty.
    ASSERT_EQ(wide.size(), 11 * 4);
    EXPECT_EQ(wide[11].icon, (15 * 1 + 0) % 5);
    EXPECT_EQ(wide[11 * 3 + 7].icon, (15 * 3 + 7) % 5);
    EXPECT_TRUE(MarkupBackgroundPattern::cellsFor(QSizeF(200, 100), 0).isEmpty());
}

TEST_F(ViewerChromeTest, PatternDrawsNothingUntilItsGlyphsHaveLoaded) {
    auto* pattern = new MarkupBackgroundPattern(*container, window.get());
    pattern->resize(300, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(pattern->loadedIconCount(), 0);
    QImage before(300, 300, QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::transparent);
    // Empty render flags leave out the window background and child widgets, so any pixel found
    // comes from the pattern's own painting. The image is cleared first because a new QImage is
    // uninitialised.
    pattern->render(&before, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_FALSE(anyPixelDrawn(before));

    api.time.advance(0);
    ASSERT_TRUE(spinUntil([&] { return pattern->loadedIconCount() > 0; }));
    // The wait ends as soon as any glyph is counted, so expecting six straight afterwards relies
    // on them being counted together.
    EXPECT_EQ(pattern->loadedIconCount(), 6);
    QImage after(300, 300, QImage::Format_ARGB32_Premultiplied);
    after.fill(Qt::transparent);
    pattern->render(&after, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_TRUE(anyPixelDrawn(after));
    EXPECT_TRUE(pattern->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ViewerChromeTest, GalleryPillIsARoundedSpinnerThatLetsClicksThrough) {
    auto* pill = new GalleryPill(window.get());
    pill->resize(pill->sizeHint());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(pill->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage shot = pill->grab().toImage();
    // Samples the middle column near the top edge, away from the rounded corners and above the
    // spinner. rgb() drops the alpha, so only the colour is compared.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2).rgb(), viewerChromeFill(pill).rgb());
}

} // namespace
