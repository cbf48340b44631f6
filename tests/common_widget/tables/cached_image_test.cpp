/*
 * Runs the image views and avatars against a fake HTTP backend that serves one good PNG and one
 * body that is no picture. The views of a test share the fixture's backend and memory cache, so
 * request and download counts tell whether a picture was fetched again. Downloads finish on the
 * event loop: a test builds its views, spins the loop until a phase or fallback changes, then
 * reads sizes, phases or counts. The last test leaves the network out and compares rendered pixels
 * with a disc and letter painted by hand.
 */
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/images/memory_image_cache.h"
#include "fake_backend.h"
#include "framework/async/coro.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
QByteArray png(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which therefore holds the encoded file once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives false when the limit runs out first. Callers wrap it in ASSERT_TRUE, so a test stops there
// instead of judging views that never settled.
bool waitUntil(const std::function<bool()>& done) {
    return asyncdetail::spinEventLoopUntil(done, 5000);
}

// Counts what the views ask for, answering nothing.
class RecordingCache : public ImageCache {
public:
    // Each call hands out a new entry that nothing here ever completes, and repeated URLs are
    // listed again, so `asked` is the plain log of requests.
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        asked.append(url);
        return std::make_shared<ImageCacheEntry>(url);
    }
    QStringList asked;
};

// gtest builds a new fixture for each test, so the request and download counts start from zero and
// no picture is left over from another test.
class CachedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test waits on a server
        // that did not start. No reply is set up for /missing.png: the tests use it as the
        // download that fails.
        ASSERT_TRUE(backend.start());
        backend.on("GET", QStringLiteral("/photo.png"), [](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, png(QSize(400, 200)), "image/png");
        });
        // Status and content type are those of a good picture, so the error has to come from
        // decoding and not from the download.
        backend.on("GET", QStringLiteral("/broken.png"), [](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, "not a picture", "image/png");
        });
    }
    QString url(const QString& path) const { return backend.httpBaseUrl() + path; }

    FakeBackend backend;
    // Declared after the backend, so the fixture lets go of the cache before the backend is
    // destroyed.
    std::shared_ptr<MemoryImageCache> cache = std::make_shared<MemoryImageCache>();
};
} // namespace

TEST_F(CachedImageTest, TwoViewsOfOneUrlShareOneDownloadAndDecodeAtTheirSize) {
    CommonCachedImage first(cache, url("/photo.png"));
    // The box has the photo's own 2:1 shape, so covering it takes exactly a quarter of 400x200,
    // which is 100x50. The second view gets no size and must keep the full picture.
    first.setWidth(100);
    first.setHeight(50);
    CommonCachedImage second(cache, url("/photo.png"));
    // No event loop has run since the views were built, so the reply cannot have arrived yet.
    EXPECT_EQ(first.phase(), CommonCachedImage::Phase::loading);

    ASSERT_TRUE(waitUntil([&] {
        return first.phase() == CommonCachedImage::Phase::loaded &&
               second.phase() == CommonCachedImage::Phase::loaded;
    }));
    // Counted on both sides: the backend saw one request, and the cache itself started one
    // download for the two views.
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/photo.png")).size(), 1);
    EXPECT_EQ(cache->downloadCount(), 1);
    // Decoded no larger than the box it covers, full size when unconstrained.
    EXPECT_EQ(first.image().size(), QSize(100, 50));
    EXPECT_EQ(second.image().size(), QSize(400, 200));

    // A later view is served from memory.
    CommonCachedImage third(cache, url("/photo.png"));
    // Read without spinning the loop, so the picture has to be there as soon as the constructor
    // returns.
    EXPECT_EQ(third.phase(), CommonCachedImage::Phase::loaded);
    EXPECT_EQ(cache->downloadCount(), 1);
}

TEST_F(CachedImageTest, FailedDownloadsAndUndecodableFilesShowTheErrorView) {
    auto* custom = new QWidget;
    CommonCachedImage missing(cache, url("/missing.png"));
    missing.setErrorWidget(custom);
    CommonCachedImage broken(cache, url("/broken.png"));
    ASSERT_TRUE(waitUntil([&] {
        return missing.phase() != CommonCachedImage::Phase::loading &&
               broken.phase() != CommonCachedImage::Phase::loading;
    }));
    EXPECT_EQ(missing.phase(), CommonCachedImage::Phase::failed);
    // isHidden reads the widget's own hide flag. isVisible would be false here in any case,
    // because the view around it is never shown.
    EXPECT_FALSE(custom->isHidden());
    EXPECT_EQ(broken.phase(), CommonCachedImage::Phase::failed);
}

TEST_F(CachedImageTest, ReportsTheImageSizeOncePerDistinctSize) {
    QList<QSize> reported;
    CommonCachedImage image(cache, url("/photo.png"));
    image.setOnImageSize([&](QSize size) { reported.append(size); });
    image.resize(120, 60);
    image.show();
    // The first report must be in before the resizes below, otherwise 120x60 could be passed over
    // and the list would start at 200x100.
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }));
    image.resize(120, 60);
    image.resize(200, 100);
    image.resize(200, 100);
    // Gives a late or repeated report the chance to arrive before the list is compared. The sizes
    // expected are those of the widget, not the photo's 400x200.
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, (QList<QSize>{QSize(120, 60), QSize(200, 100)}));
}

TEST_F(CachedImageTest, AnAvatarRefilledForAnotherPersonShowsOnlyThatPerson) {
    CommonCachedAvatar avatar(cache, url("/photo.png"), 20, QStringLiteral("Aye"));
    // The photo has to be on show first, or the next step would have nothing to clear away.
    ASSERT_TRUE(waitUntil([&] { return !avatar.showsFallback(); }));
    // Someone without a picture: the disc with their initial, nothing of the photo.
    avatar.setPicture(QString(), QStringLiteral("bo"));
    // No events run between setPicture and these checks, so the old photo must go in the call
    // itself and not when a later reply comes in.
    EXPECT_TRUE(avatar.showsFallback());
    EXPECT_TRUE(avatar.fullUrl().isEmpty());
    EXPECT_EQ(avatar.initial(), QStringLiteral("B"));
    // Someone whose picture fails: the disc, also after the failure arrives.
    avatar.setPicture(url("/missing.png"), QStringLiteral("zaw"));
    EXPECT_EQ(avatar.initial(), QStringLiteral("Z"));
    // The request count proves that the download was tried, so the fallback checked below is not
    // just the state before any attempt.
    ASSERT_TRUE(
        waitUntil([&] { return backend.requestsTo(QStringLiteral("/missing.png")).size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(avatar.showsFallback());
    // Back to the photo: shown from the cache at once, without another download.
    avatar.setPicture(url("/photo.png"), QStringLiteral("Aye"));
    EXPECT_FALSE(avatar.showsFallback());
    EXPECT_EQ(avatar.fullUrl(), url("/photo.png"));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/photo.png")).size(), 1);
}

TEST_F(CachedImageTest, AvatarFallsBackToTheInitialWithoutAPicture) {
    CommonCachedAvatar failing(cache, url("/missing.png"), 20, QStringLiteral("zaw"));
    CommonCachedAvatar loaded(cache, url("/photo.png"), 20, QStringLiteral("Aye"));
    EXPECT_TRUE(failing.showsFallback());
    // Waits for both outcomes: the photo replaced the disc in one avatar, and the backend was
    // asked for the other's picture.
    ASSERT_TRUE(waitUntil([&] {
        return !loaded.showsFallback() &&
               backend.requestsTo(QStringLiteral("/missing.png")).size() == 1;
    }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(failing.showsFallback());
    EXPECT_EQ(failing.initial(), QStringLiteral("Z"));
    // The hint is the disc's diameter both ways: 2 * 20 = 40.
    EXPECT_EQ(loaded.sizeHint(), QSize(40, 40));

    // No picture: the cache is never asked.
    auto recording = std::make_shared<RecordingCache>();
    struct Case {
        QString name;
        QString initial;
    };
    // A missing name gives a question mark and a small letter is raised. The last name starts with
    // a character that takes two UTF-16 units, so taking a single QChar would cut it in half.
    const Case cases[] = {
        {QString(), QStringLiteral("?")},
        {QStringLiteral("mya"), QStringLiteral("M")},
        {QString::fromUtf8("\xF0\x9F\x98\x80 smile"), QString::fromUtf8("\xF0\x9F\x98\x80")}};
    for (const Case& c : cases) {
        CommonCachedAvatar avatar(recording, QString(), 20, c.name);
        EXPECT_TRUE(avatar.showsFallback());
        EXPECT_EQ(avatar.initial(), c.initial) << c.name.toStdString();
    }
    EXPECT_TRUE(recording->asked.isEmpty());
}

TEST_F(CachedImageTest, AnAvatarsDiscAndInitialLookAsDrawnDirectlyWhoeverDrewItBefore) {
    // What lies under the avatar: its disc's edge is blended with it.
    QColor under(Qt::white);
    // The letter on the disc, as the avatar would draw it without keeping anything.
    const auto reference = [&under](const CommonCachedAvatar& avatar, const QColor& ink) {
        QImage image(avatar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The disc is centred in the widget even when the size is odd: radius 16 in 33 pixels
        // gives d = 32 and an offset of (33 - 32) / 2 = 0.5, so its edge falls between pixels.
        const qreal d = 2 * avatar.radius();
        const QRectF disc((avatar.width() - d) / 2, (avatar.height() - d) / 2, d, d);
        painter.setPen(Qt::NoPen);
        // The colour is taken from the avatar itself, so this test judges how the disc is drawn
        // and not which colour a name leads to.
        painter.setBrush(avatar.discColor());
        painter.drawEllipse(disc);
        QFont font = AppTheme::font(ThemeController::themeOf(&avatar), AppTextStyle{14, 700, 1.0});
        // Replaces whatever size the style brought. Radius 16 gives 11.2, so 11 pixels; radius 3
        // gives 2.1, so 2. The floor of 1 is there because Qt refuses a pixel size of zero.
        font.setPixelSize(std::max(1, qRound(0.7 * avatar.radius())));
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(disc, Qt::AlignCenter, avatar.initial());
        return image;
    };
    const auto rendered = [&under](CommonCachedAvatar& avatar) {
        // Same format as in the reference, since QImage's == also compares the format.
        QImage image(avatar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        // Empty flags leave out the window background, which render paints by default and which
        // would cover the colour laid underneath.
        avatar.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    struct Case {
        const char* what;
        QString name;
        qreal radius;
        QSize size; // empty: the size hint
        std::optional<QColor> background;
        std::optional<QColor> ink;
    };
    // Each case shares all but one thing with one before it, so a drawing kept for the wrong
    // look shows.
    const Case cases[] = {
        {"the name's colour", QStringLiteral("aye"), 16, {}, std::nullopt, std::nullopt},
        {"another letter", QStringLiteral("bo"), 16, {}, std::nullopt, std::nullopt},
        {"another disc colour",
         QStringLiteral("aye"),
         16,
         {},
         QColor(0x22, 0x66, 0xcc),
         std::nullopt},
        {"another ink", QStringLiteral("aye"), 16, {}, std::nullopt, QColor(Qt::black)},
        {"a smaller disc", QStringLiteral("aye"), 9, {}, std::nullopt, std::nullopt},
        {"a disc at half a pixel", QStringLiteral("aye"), 16, QSize(33, 33), std::nullopt,
         std::nullopt},
        {"a see-through disc", QStringLiteral("aye"), 16, {}, QColor(0, 0, 0, 90), std::nullopt},
        {"a letter wider than the disc", QStringLiteral("Wu"), 3, {}, std::nullopt, std::nullopt},
        {"an emoji for a letter",
         QString::fromUtf8("\xF0\x9F\x98\x80 smile"),
         16,
         {},
         std::nullopt,
         std::nullopt},
    };
    auto none = std::make_shared<RecordingCache>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twice: the first may keep the drawing, the second draws from what was kept; the
        // second over a see-through tint, where a disc kept with its background would show.
        for (int round = 0; round < 2; ++round) {
            under = round == 0 ? QColor(Qt::white) : QColor(20, 120, 60, 140);
            // A new avatar in each round, so anything kept from the first round has to live
            // outside the avatar object.
            CommonCachedAvatar avatar(none, QString(), c.radius, c.name);
            avatar.setBackgroundColor(c.background);
            avatar.setTextColor(c.ink);
            // The `{}` in the cases is a default QSize, which is -1 by -1 and counts as empty, so
            // those avatars take their size hint.
            avatar.resize(c.size.isEmpty() ? avatar.sizeHint() : c.size);
            const QImage expected = reference(avatar, c.ink.value_or(QColor(Qt::white)));
            EXPECT_TRUE(rendered(avatar) == expected) << "round " << round;
            // The same avatar drawn again, and after its disc changes colour.
            EXPECT_TRUE(rendered(avatar) == expected) << "round " << round;
            // Only the background changes on a live avatar. The reference is painted anew from
            // discColor(), so a disc still in the old colour would differ.
            avatar.setBackgroundColor(QColor(0x99, 0x33, 0x11));
            EXPECT_TRUE(rendered(avatar) == reference(avatar, c.ink.value_or(QColor(Qt::white))))
                << "round " << round;
        }
    }
}
