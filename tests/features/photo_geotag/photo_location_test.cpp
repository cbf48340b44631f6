// The photo location path over real parts: the EXIF fixtures, the file cache on SQLite, the
// tile client against the loopback backend and the map and sheet widgets.
#include "base_repositories/local_persistence/app_database.h"
#include "features/photo_geotag/data/exif_geo_stamp.h"
#include "features/photo_geotag/data/map_tile_client.h"
#include "features/photo_geotag/presentation/offered/photo_location_sheet.h"
#include "features/photo_geotag/presentation/providers/photo_geotag_providers.h"
#include "features/photo_geotag/presentation/widgets/compass_glyph.h"
#include "features/photo_geotag/presentation/widgets/slippy_map_view.h"
#include "l10n/app_localizations_scope.h"

#include "api_harness.h"
#include "test_dirs.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The directory macro has to be a string literal, since it is joined to the slash at compile time.
QString fixture(const char* name) {
    return QStringLiteral(PHOTO_GEOTAG_FIXTURES_DIR "/") + QLatin1String(name);
}

QByteArray fixtureBytes(const char* name) {
    QFile file(fixture(name));
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void. A
    // missing file therefore fails the test, but the caller still gets empty bytes and goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray tilePng(QColor color) {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
}

// About 16.8052778 and 96.1561167 degrees. The extra 0.02 seconds show in the labels: the
// longitude rounds to 96.15612, while 22 seconds flat would give 96.15611.
constexpr double kYangonLatitude = 16.0 + 48.0 / 60 + 19.0 / 3600;
constexpr double kYangonLongitude = 96.0 + 9.0 / 60 + 22.02 / 3600;

TEST(PhotoLocationFixtures, StampsFromTheFixtureFiles) {
    // When stamped is false, the fields after it are fillers and are not compared. A null place
    // means that the stamp must carry none.
    struct Case {
        const char* file;
        bool stamped;
        double latitude;
        double longitude;
        const char* place;
        const char* detail;
        const char* capturedAt; // local time; "" for the epoch
    };
    // zero_point.jpg expects a stamp at 0, 0: a point where the equator meets the meridian must
    // not be taken for missing coordinates.
    const Case cases[] = {
        {"north_two_line_place.jpg", true, kYangonLatitude, kYangonLongitude, "Shwe Pyi Yard B",
         "Bahan Township, Yangon", "2024-05-01 09:30:00"},
        {"south_padded_ref.jpg", true, -kYangonLatitude, -kYangonLongitude, nullptr, nullptr, ""},
        {"original_time_two_spaces.jpg", true, kYangonLatitude, kYangonLongitude, nullptr, nullptr,
         ""},
        {"fallback_time.jpg", true, kYangonLatitude, kYangonLongitude, nullptr, nullptr,
         "2023-01-01 08:00:00"},
        {"ascii_place.jpg", true, kYangonLatitude, kYangonLongitude, nullptr, nullptr, ""},
        {"zero_point.jpg", true, 0, 0, nullptr, nullptr, ""},
        {"two_components.jpg", false, 0, 0, nullptr, nullptr, ""},
        {"latitude_only.jpg", false, 0, 0, nullptr, nullptr, ""},
        {"zero_denominator.jpg", false, 0, 0, nullptr, nullptr, ""},
        {"wrong_type.jpg", false, 0, 0, nullptr, nullptr, ""},
        {"truncated.jpg", false, 0, 0, nullptr, nullptr, ""},
        {"no_gps.jpg", false, 0, 0, nullptr, nullptr, ""},
        {"gps.png", false, 0, 0, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<GeoStamp> stamp = stampFromExif(fixtureBytes(c.file));
        ASSERT_EQ(stamp.has_value(), c.stamped);
        if (!stamp) {
            continue;
        }
        EXPECT_NEAR(stamp->latitude, c.latitude, 1e-9);
        EXPECT_NEAR(stamp->longitude, c.longitude, 1e-9);
        if (c.place) {
            ASSERT_TRUE(stamp->place.has_value());
            EXPECT_EQ(stamp->place->name, QString::fromUtf8(c.place));
            EXPECT_EQ(stamp->place->detail, QString::fromUtf8(c.detail));
        } else {
            EXPECT_FALSE(stamp->place.has_value());
        }
        // Comparing milliseconds since the epoch leaves the time zone of the two values out, so a
        // local and a UTC time for the same instant match.
        const QDateTime expected =
            *c.capturedAt ? QDateTime::fromString(QString::fromLatin1(c.capturedAt),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        EXPECT_EQ(stamp->capturedAt.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }
}

TEST(PhotoLocationFixtures, CoordinatesTextKeepsFiveDecimalsAndTheSign) {
    struct Case {
        double latitude;
        double longitude;
        const char* text;
    };
    const Case cases[] = {
        {kYangonLatitude, kYangonLongitude, "16.80528,  96.15612"},
        {-kYangonLatitude, -0.5, "-16.80528,  -0.50000"},
        {0, 0, "0.00000,  0.00000"},
    };
    for (const Case& c : cases) {
        GeoStamp stamp;
        stamp.latitude = c.latitude;
        stamp.longitude = c.longitude;
        EXPECT_EQ(PhotoLocationSheet::coordinatesText(stamp), QString::fromUtf8(c.text));
    }
}

TEST(PhotoLocationMap, WebMercatorRoundTripsAndTheCacheDropsTheLeastRecentlyUsed) {
    // Zoom 0: the whole world in one 256 px tile, the equator and the meridian at its middle.
    EXPECT_EQ(web_mercator::project(0, 0, 0), QPointF(128, 128));
    // project takes the latitude first and returns world pixels. Zoom 16 has 65536 tiles in a row:
    // (96.1561167 + 180) / 360 * 65536 is about 50272.69, hence column 50272. Rows count from the
    // north, so a place north of the equator has a row below 32768.
    const QPointF yangon = web_mercator::project(kYangonLatitude, kYangonLongitude, 16);
    EXPECT_EQ(int(yangon.x() / 256), 50272);
    EXPECT_EQ(int(yangon.y() / 256), 29663);
    // unproject returns the latitude in x and the longitude in y, the reverse of the pixel axes.
    const QPointF back = web_mercator::unproject(yangon, 16);
    EXPECT_NEAR(back.x(), kYangonLatitude, 1e-9);
    EXPECT_NEAR(back.y(), kYangonLongitude, 1e-9);

    MapTileCache cache(2);
    const MapTileKey a{1, 0, 0}, b{1, 1, 0}, c{1, 0, 1};
    cache.insert(a, QImage(1, 1, QImage::Format_RGB32));
    cache.insert(b, QImage(2, 2, QImage::Format_RGB32));
    // This lookup is a step of the scenario as well as a check: it makes a the more recently used
    // entry, so c pushes out b although a went in first.
    ASSERT_NE(cache.find(a), nullptr);
    cache.insert(c, QImage(3, 3, QImage::Format_RGB32));
    EXPECT_EQ(cache.size(), 2);
    EXPECT_NE(cache.find(a), nullptr);
    EXPECT_EQ(cache.find(b), nullptr) << "b was used least recently";
    EXPECT_NE(cache.find(c), nullptr);
}

TEST(PhotoLocationMap, TheCompassDrawsOnlyIntoARectangleWithArea) {
    QImage image(124, 124, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // One rectangle has no width, the other a negative height. Neither may leave a pixel behind,
    // which the comparison with a blank image of the same size and format checks.
    paintCompassGlyph(QRectF(0, 0, 0, 124), painter, Qt::red);
    paintCompassGlyph(QRectF(0, 0, 124, -1), painter, Qt::red);
    painter.end();
    EXPECT_EQ(image, [] {
        QImage empty(124, 124, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());

    QPainter again(&image);
    paintCompassGlyph(QRectF(0, 0, 124, 124), again, Qt::red);
    again.end();
    // u = 10: the ring passes (x0 + 55.17, y0 + 3.5), the top tick's middle; the centre of
    // the needle's hollow side stays clear.
    const QColor ring = image.pixelColor(int(6.8315 + 55.1683), int(6.8315 + 3.5));
    // The sample positions are cut to whole pixels: (61, 10) on the ring and (31, 31) in the
    // hollow. A limit of 200 instead of 255 leaves room for a ring pixel that is only partly
    // covered.
    EXPECT_GT(ring.alpha(), 200);
    EXPECT_GT(ring.red(), 200);
    EXPECT_EQ(image.pixelColor(int(6.8315 + 25), int(6.8315 + 25)).alpha(), 0);
}

// The providers over the loopback backend and a file cache on SQLite.
class PhotoLocationTest : public ::testing::Test {
protected:
    // Builds the parts from the bottom up: the database file, the container that uses it, then the
    // window for the widgets. An invalid directory is a fatal failure here, and the test body is
    // then not run.
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        // Two providers are replaced: the database lives in the test's own directory, and the tile
        // client asks the loopback backend under /tiles/. The container keeps a pointer to the
        // harness's clock, so the harness has to outlive it.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                appDatabaseProvider.overrideWithValue(database),
                mapTileClientProvider.overrideWith([this](Ref& ref) {
                    return std::make_shared<MapTileClient>(api.url(QStringLiteral("/tiles/")),
                                                           ref.timeSource());
                }),
            },
            &api.time);
        window = std::make_unique<QWidget>();
        new AppLocalizationsScope(window.get());
        window->resize(1280, 800);
    }
    // The window goes first, because the sheet and the map inside it are built on the container
    // and on the tile client read from it.
    void TearDown() override {
        window.reset();
        container.reset();
    }

    // Runs the location provider for one photo to its end and returns a copy of the result. The
    // subscription is tied to watching, so it holds while the provider loads and ends on return. A
    // provider that ends in an error has no value and gives nullopt, just like a photo without a
    // stamp, so callers can't tell the two apart.
    std::optional<GeoStamp> stampOf(const QString& key) {
        QObject watching;
        container->listen(photoLocationProvider(key), &watching,
                          [](const AsyncValue<std::optional<GeoStamp>>&) {});
        EXPECT_TRUE(spinUntil(
            [&] { return !container->read(photoLocationProvider(key)).state().isLoading(); }));
        const std::optional<GeoStamp>* value =
            container->read(photoLocationProvider(key)).state().valueOrNull();
        return value ? *value : std::nullopt;
    }

    // Members are destroyed in reverse order: the directory outlives the database file's users,
    // and the harness outlives the container.
    TestDirs dirs;
    ApiHarness api;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

TEST_F(PhotoLocationTest, LocalAndRemotePhotos) {
    const std::optional<GeoStamp> local = stampOf(fixture("north_two_line_place.jpg"));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->latitudeLabel(), QStringLiteral("16.80528"));
    EXPECT_FALSE(stampOf(dirs.filePath(QStringLiteral("missing.jpg"))).has_value());

    // The southern photo is served here, so its negative latitude can't be mixed up with the
    // result of the local photo.
    const QByteArray photo = fixtureBytes("south_padded_ref.jpg");
    api.backend.on("GET", QStringLiteral("/files/yard.jpg"), [&](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, photo, "image/jpeg");
    });
    api.backend.on("GET", QStringLiteral("/files/gone.jpg"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::notFound(); });
    const QString remote = api.url(QStringLiteral("/files/yard.jpg"));
    for (int look = 0; look < 2; ++look) {
        SCOPED_TRACE(look);
        // Nothing watches between the looks: the provider is built anew.
        const std::optional<GeoStamp> stamp = stampOf(remote);
        ASSERT_TRUE(stamp.has_value());
        EXPECT_EQ(stamp->latitudeLabel(), QStringLiteral("-16.80528"));
    }
    EXPECT_EQ(api.backend.requestsTo(QStringLiteral("/files/yard.jpg")).size(), 1)
        << "the second look reads the cached copy";
    EXPECT_FALSE(stampOf(api.url(QStringLiteral("/files/gone.jpg"))).has_value());
}

TEST_F(PhotoLocationTest, TilesCarryNoSessionHeaderAndOnlyPngsAreDrawn) {
    // Row 1 is a real PNG. Row 2 is HTML sent as image/png, so the body has to decide and not the
    // content type. Rows 3 and 4 fail with 500 and 403.
    api.backend.on("GET", QStringLiteral("/tiles/16/{x}/{file}"), [](const FakeHttpRequest& r) {
        const QString file = r.param(QStringLiteral("file"));
        if (file == QLatin1String("1.png")) {
            return FakeHttpReply::bytes(200, tilePng(Qt::green), "image/png");
        }
        if (file == QLatin1String("2.png")) {
            return FakeHttpReply::bytes(200, QByteArray("<html>blocked</html>"), "image/png");
        }
        return FakeHttpReply::bytes(file == QLatin1String("3.png") ? 500 : 403, {}, "text/plain");
    });
    const std::shared_ptr<MapTileClient> tiles = container->read(mapTileClientProvider);
    struct Case {
        int y;
        bool drawn;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.y);
        TaskResult<std::optional<QImage>> fetched = finish(tiles->fetch({16, 7, c.y}));
        // A refused or unreadable tile must still finish, with an empty optional, so the three
        // kinds of failure look alike to the caller.
        ASSERT_TRUE(fetched.isDone());
        EXPECT_EQ(fetched.get().has_value(), c.drawn);
    }
    const QList<FakeHttpRequest> sent = api.backend.requestsTo(QStringLiteral("/tiles/16/7/1.png"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().header("User-Agent"), QByteArray(MapTileClient::userAgent));
    // Goes through the requests for all four rows, failed ones included. Values are searched as
    // well as names, so a session secret is found under whatever header it travels.
    for (const FakeHttpRequest& request : api.backend.requests()) {
        for (const auto& [name, value] : request.headers) {
            for (const char* secret :
                 {ApiHarness::apiKey, ApiHarness::token, ApiHarness::deviceId}) {
                EXPECT_FALSE(value.contains(secret)) << name.toStdString();
            }
            EXPECT_NE(name.toLower(), QByteArray("authorization"));
        }
    }
}

TEST_F(PhotoLocationTest, AFailedTileStaysGreyUntilTheNextPan) {
    api.backend.on("GET", QStringLiteral("/tiles/{z}/{x}/{file}"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(503, {}, "text/plain");
    });
    auto* map = new SlippyMapView(container->read(mapTileClientProvider), kYangonLatitude,
                                  kYangonLongitude, 16, window.get());
    map->resize(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Both conditions are needed: pendingTiles can be 0 before the map has asked for anything, and
    // a recorded request alone doesn't show that the failures have come back.
    ASSERT_TRUE(
        spinUntil([&] { return !api.backend.requests().isEmpty() && map->pendingTiles() == 0; }));
    const qsizetype asked = api.backend.requests().size();
    // repaint draws at once. The 50 ms give a request that should not have been started the time
    // to reach the backend and show in the count.
    map->repaint();
    QTest::qWait(50);
    EXPECT_EQ(api.backend.requests().size(), asked) << "a repaint does not ask again";
    const QImage grey = map->grab().toImage();
    EXPECT_EQ(grey.pixelColor(20, 100), SlippyMapView::emptyColor());

    // One pixel is enough to count as a pan. The paint after it has to ask again, so a failure
    // holds a tile back just until the map is moved.
    map->panBy(QPointF(1, 0));
    map->repaint();
    ASSERT_TRUE(spinUntil([&] { return api.backend.requests().size() > asked; }));
}

TEST_F(PhotoLocationTest, TheSheetShowsThePlaceAndTheCoordinates) {
    GeoStamp stamp;
    stamp.latitude = kYangonLatitude;
    stamp.longitude = kYangonLongitude;
    stamp.place = GeoPlace{QStringLiteral("Shwe Pyi Yard B"), QStringLiteral("Bahan Township")};
    // The two flags change together, so two cases cover the close button and the place block, once
    // both present and once both absent.
    struct Case {
        bool desktop;
        bool withPlace;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.desktop);
        GeoStamp shown = stamp;
        if (!c.withPlace) {
            shown.place.reset();
        }
        auto* sheet = new PhotoLocationSheet(*container, shown, c.desktop, window.get());
        EXPECT_EQ(sheet->findChild<QAbstractButton*>(QStringLiteral("photoLocationClose")) !=
                      nullptr,
                  c.desktop);
        EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("photoLocationPlace")) != nullptr,
                  c.withPlace);
        if (c.withPlace) {
            EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("photoLocationPlaceName"))->text(),
                      QStringLiteral("Shwe Pyi Yard B"));
            EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("photoLocationPlaceDetail"))->text(),
                      QStringLiteral("Bahan Township"));
        }
        EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("photoLocationCoordinates"))->text(),
                  QStringLiteral("16.80528,  96.15612"));
        EXPECT_EQ(sheet->map()->zoom(), 16);
        // Deleted by hand, so that the next case starts without the earlier sheet in the shared
        // window.
        delete sheet;
    }
}

} // namespace
