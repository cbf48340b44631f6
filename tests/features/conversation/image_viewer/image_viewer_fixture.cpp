/*
 * Builds the window, navigator and fake services that the image viewer tests run in. SetUp() puts
 * its provider overrides in place, lets the base fixture start, and then registers the search
 * answer and shows the window; TearDown() undoes this with the window first. The static helpers
 * make attachments and search pages that agree with each other, because the picture size is
 * written into the address and read back by the picture cache. The remaining methods move virtual
 * time and real events along together, so that tests can wait for an outcome without sleeping.
 */
#include "image_viewer_fixture.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/conversation/data/datasources/message_expiry_repository.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Decoded pictures at once, sized by their address; a stand-in for the file cache's fetch.
class SizedImageCache final : public ImageCache {
public:
    // The entry already holds its data when it is returned, so a caller never sees it loading. For
    // an address ending in a1_400x300.png the expression captures 400 and 300; an address without
    // such an ending gives a 40 × 30 picture.
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        auto entry = std::make_shared<ImageCacheEntry>(url);
        static const QRegularExpression sized(QStringLiteral("_(\\d+)x(\\d+)\\.png$"));
        const QRegularExpressionMatch match = sized.match(url);
        QImage picture(match.hasMatch()
                           ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                           : QSize(40, 30),
                       QImage::Format_RGB32);
        // The hue comes from the address, so one address has the same colour throughout a test
        // run. The remainder keeps it within 0 to 359, the range QColor accepts.
        picture.fill(QColor::fromHsv(int(qHash(url) % 360), 120, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        entry->setState(AsyncValue<QByteArray>::data(bytes));
        return entry;
    }
};

} // namespace

const QString ImageViewerTest::kSlug = QStringLiteral("pictures");

void ImageViewerTest::SetUp() {
    // Both overrides are added before the base SetUp() runs. The second is a function, so db is
    // read only when the repository is first asked for and need not exist at this point.
    extraOverrides.push_back(imageCacheProvider.overrideWithValue(
        std::shared_ptr<ImageCache>(std::make_shared<SizedImageCache>())));
    // The self-delete clocks live in the test's own database file.
    extraOverrides.push_back(messageExpiryRepositoryProvider.overrideWith([this](Ref&) {
        return std::make_shared<MessageExpiryRepository>(db->messageExpiriesDao());
    }));
    ChatStateTest::SetUp();
    // The page is looked up when the request arrives, so serveSearchPage() can be called at any
    // time before it. An unknown page gets an empty answer that names itself as the last page,
    // which ends the paging.
    h.backend.on("GET", "/message/search", [this](const FakeHttpRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        const auto found = pages_.find(page);
        return found == pages_.end() ? FakeHttpReply::json(200, searchPage({}, page, page, 0))
                                     : FakeHttpReply::json(200, found->second);
    });
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    // The switch is static and would carry over to other tests, so TearDown() turns it on again.
    // With animations off a pushed or popped route needs no virtual time to pass.
    Navigator::setAnimationsEnabled(false);
    window = std::make_unique<QWidget>();
    new AppLocalizationsScope(window.get());
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    navigator = new Navigator(window.get());
    column->addWidget(navigator);
    navigator->setHome(new QWidget());
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
}

void ImageViewerTest::TearDown() {
    // The widgets in the window were built over the container, so they are destroyed before the
    // base fixture takes its own state down.
    window.reset();
    Navigator::setAnimationsEnabled(true);
    ChatStateTest::TearDown();
}

// `size` is the picture's size in pixels and goes into the address; the attachment's own size
// field is in bytes and is 2048 for each image.
Attachment ImageViewerTest::image(const QString& id, QSize size) {
    Attachment a;
    a.id = id;
    a.type = AttachmentType::image;
    a.fileUrl = QStringLiteral("https://cdn.test/%1_%2x%3.png")
                    .arg(id)
                    .arg(size.width())
                    .arg(size.height());
    a.fileName = id + QStringLiteral(".png");
    a.size = 2048;
    return a;
}

QJsonObject ImageViewerTest::imageJson(const QString& id, QSize size) {
    const Attachment a = image(id, size);
    return QJsonObject{{"id", a.id},
                       {"data_type", "image"},
                       {"file_url", a.fileUrl},
                       {"file_name", *a.fileName},
                       {"size", 2048}};
}

QJsonObject ImageViewerTest::searchPage(const QStringList& newestFirst, int page, int lastPage,
                                        int firstMinute) {
    QJsonArray rows;
    // Minutes count down from the newest: three ids with a first minute of 0 get 3, 2 and 1. The
    // first minute itself is not used, so a newer page can start from this page's highest minute.
    int minute = firstMinute + int(newestFirst.size());
    for (const QString& id : newestFirst) {
        QJsonObject row = chatRow(QStringLiteral("m_") + id, minute--);
        row.insert("message_type", "image");
        row.insert("attachments", QJsonArray{imageJson(id)});
        rows.append(row);
    }
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page},
                                            {"last_page", lastPage},
                                            {"per_page", 30},
                                            {"total", rows.size()}}}};
}

void ImageViewerTest::serveSearchPage(int page, const QStringList& newestFirst, int lastPage,
                                      int firstMinute) {
    // Calling this again for the same page replaces the earlier answer.
    pages_[page] = searchPage(newestFirst, page, lastPage, firstMinute);
}

FullScreenImageView* ImageViewerTest::open(FullScreenImageView::Inputs inputs) {
    ModalRoute* route = openFullScreenImageView(navigator, *container, std::move(inputs));
    settle();
    return route ? qobject_cast<FullScreenImageView*>(route->content()) : nullptr;
}

void ImageViewerTest::settle() {
    // One round can queue work for the next, such as an answer that starts a zero-delay timer, so
    // there are three. The number is fixed: for work of unknown length, such as decoding on a
    // worker, use settleUntil().
    for (int i = 0; i < 3; ++i) {
        h.time.advance(0);
        drainEvents();
        QApplication::processEvents();
    }
}

void ImageViewerTest::resizeWindow(int width, int height) {
    window->resize(width, height);
    QApplication::processEvents();
    settle();
}

int ImageViewerTest::routes() const {
    return int(navigator->routes().size());
}

bool ImageViewerTest::settleUntil(const std::function<bool()>& done) {
    // Virtual time is nudged before each check but does not move forward, so timers with a real
    // delay stay pending however long the wait takes.
    return until([&] {
        h.time.advance(0);
        return done();
    });
}

void ImageViewerTest::closeViewer() {
    navigator->pop();
    settle();
    // processEvents() does not by itself carry out deletions requested with deleteLater(), so they
    // are sent explicitly. This has to come before the time step below, as the providers are
    // released only once the widgets watching them are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Auto-disposed providers go on the next timer turn.
    h.time.advance(1);
    settle();
}
