/*
 * Paints eight pictures, serves them with a matching image search, and saves the viewer showing
 * one picture alone and then a conversation's gallery. serveViewerData must run first: it stores
 * the backend address that goes into each attachment's file URL. The search rows and the viewer's
 * inputs are both built by harbourImage, so the opened picture has the same id and URL as its row
 * in the gallery. Each viewer is pushed as a route, polled until its picture has loaded, saved and
 * popped.
 */
#include "viewer_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/conversation/presentation/widgets/image_viewer/full_screen_image_view.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_image.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pager.h"
#include "features/conversation/presentation/widgets/image_viewer/single_image_view.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

namespace {

// Sets both how many files are served and how many search rows are listed, so no row points to a
// file that is not there.
constexpr int kViewerShotImages = 8;
const char kViewerShotSlug[] = "harbour-photos";
// Empty until serveViewerData fills it; harbourImage puts it in front of each path.
QString gViewerUrl;

// Harbour picture `index`: a sky, the quay and a row of containers, each picture in its
// own light; the fourth one stands upright.
QByteArray harbourPng(int index) {
    const bool upright = index == 3;
    QImage image(upright ? QSize(320, 480) : QSize(480, 320), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    // The remainder keeps the hue in the 0 to 359 that fromHsv accepts: for index 7, 200 + 161 =
    // 361 becomes 1.
    sky.setColorAt(0, QColor::fromHsv((200 + index * 23) % 360, 90, 235));
    sky.setColorAt(1, QColor::fromHsv((30 + index * 17) % 360, 80, 245));
    painter.fillRect(image.rect(), sky);
    // The quay is the lowest 100 pixels, so its top is at 220 in a lying picture and at 380 in the
    // upright one.
    const int quay = image.height() - 100;
    painter.fillRect(QRect(0, quay, image.width(), 100), QColor(0x5B, 0x6B, 0x7A));
    const QColor boxes[] = {QColor(0xC0, 0x39, 0x2B), QColor(0x27, 0x80, 0xB9),
                            QColor(0xF3, 0x9C, 0x12), QColor(0x16, 0xA0, 0x85)};
    for (int i = 0; i < 8; ++i) {
        // Heights run through 50, 80 and 110, and adding the index shifts both heights and colours
        // from picture to picture. The last box spans 272 to 304, so the row also fits the upright
        // picture's width of 320.
        const int height = 50 + ((i + index) % 3) * 30;
        painter.fillRect(QRect(20 + i * 36, quay - height, 32, height), boxes[(i + index) % 4]);
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 16, image.width(), 40), Qt::AlignCenter,
                     QStringLiteral("Harbour %1").arg(index + 1));
    // Painting is ended before the image is encoded, so that the PNG is made from a finished
    // picture.
    painter.end();
    return pngBytes(image);
}

// File names count from one: index 0 is harbour_1.png. The same path is used for serving the file
// and for its URL, so the two cannot drift apart.
QString harbourPath(int index) {
    return QStringLiteral("/files/harbour_%1.png").arg(index + 1);
}

Attachment harbourImage(int index) {
    Attachment image;
    image.id = QStringLiteral("harbour-%1").arg(index + 1);
    image.type = AttachmentType::image;
    image.fileUrl = gViewerUrl + harbourPath(index);
    image.fileName = QStringLiteral("harbour_%1.png").arg(index + 1);
    // Worked out from the index, not measured from the PNG; index 3 gives 209'000.
    image.size = 182'000 + index * 9'000;
    return image;
}

// One image message per picture, newest (the last picture) first.
QJsonObject harbourSearchPage() {
    QJsonArray rows;
    for (int i = kViewerShotImages - 1; i >= 0; --i) {
        const Attachment image = harbourImage(i);
        // Times rise with the index, so counting down lists the newest first. Index 3 falls on day
        // 1 at minute 13, index 4 on day 2 at minute 14. The day has a fixed leading zero, so it
        // must stay a single digit.
        const QString at =
            QStringLiteral("2024-05-0%1T09:%2:00.000000Z").arg(1 + i / 4).arg(10 + i, 2, 10);
        rows.append(
            QJsonObject{{"id", QStringLiteral("harbour-m%1").arg(i + 1)},
                        {"conversation_id", "c-harbour"},
                        {"sender_id", "u2"},
                        {"message_type", "image"},
                        {"content", ""},
                        {"created_at", at},
                        {"updated_at", at},
                        {"attachments", QJsonArray{QJsonObject{{"id", image.id},
                                                               {"data_type", "image"},
                                                               {"file_url", image.fileUrl},
                                                               {"file_name", *image.fileName},
                                                               {"size", double(*image.size)}}}}});
    }
    // One page holds all the rows: eight is below the 30 per page, and last_page equals
    // current_page, so there is no second page to ask for.
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", 1},
                                            {"per_page", 30},
                                            {"total", rows.size()}}}};
}

void applyViewerLook(MyApp& app, AppThemeMode mode, bool myanmar) {
    ThemeController::instance().setThemeMode(mode);
    app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
}

} // namespace

void serveViewerData(StillBackend& backend, const QString& url) {
    // Stored before the search page is built, because the rows take their file URLs from it.
    gViewerUrl = url;
    for (int i = 0; i < kViewerShotImages; ++i) {
        backend.serveFile(harbourPath(i).toUtf8(), harbourPng(i), "image/png");
    }
    backend.serveJson("/message/search", harbourSearchPage());
}

bool saveImageViewerShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;

    // One image outside a conversation: the single view.
    applyViewerLook(app, AppThemeMode::light, false);
    // Only the attachment is set, with no slug or message images, which leads to the single view.
    // Index 3 is the upright picture.
    FullScreenImageView::Inputs single;
    single.attachment = harbourImage(3);
    ModalRoute* route = openFullScreenImageView(navigator, container, single);
    auto* view = qobject_cast<FullScreenImageView*>(route->content());
    // The single view is checked before its image is asked for, since it may not be there yet when
    // polling starts.
    if (!settleUntil([&] { return view->singleView() && view->singleView()->image()->isLoaded(); },
                     5000)) {
        std::fprintf(stderr, "the single image did not load\n");
        ok = false;
    }
    ok = save(window, QStringLiteral("image_viewer_single_light_en")) && ok;
    navigator->pop();
    // Lets work queued by the pop run before the next viewer is opened.
    QCoreApplication::processEvents();

    // The conversation's gallery, opened on the third picture.
    struct Look {
        AppThemeMode mode;
        bool myanmar;
        int zoomSteps;
        const char* name;
    };
    const Look looks[] = {{AppThemeMode::light, false, 0, "image_viewer_pager_light_en"},
                          {AppThemeMode::dark, true, 2, "image_viewer_pager_zoomed_dark_my"}};
    for (const Look& look : looks) {
        applyViewerLook(app, look.mode, look.myanmar);
        FullScreenImageView::Inputs inputs;
        inputs.attachment = harbourImage(2);
        inputs.slug = QString::fromLatin1(kViewerShotSlug);
        inputs.allowEdit = true;
        // The message itself has only the opened picture; the others reach the gallery through the
        // served search.
        inputs.messageImages << inputs.attachment;
        route = openFullScreenImageView(navigator, container, inputs);
        view = qobject_cast<FullScreenImageView*>(route->content());
        const bool shown = settleUntil(
            [&] {
                // The pager and its page can both be null while the gallery is loading, so each
                // poll fetches them again and checks them in turn.
                GalleryPager* pager = view->pager();
                GalleryImage* page = pager ? pager->pageAt(pager->displayPage()) : nullptr;
                return page && page->isLoaded();
            },
            5000);
        if (!shown) {
            std::fprintf(stderr, "the gallery pager did not open\n");
            ok = false;
        } else {
            // Zooming waits for a loaded page, because only then is the pager known to exist.
            // After a timeout it is skipped, and the picture is still saved.
            for (int i = 0; i < look.zoomSteps; ++i) {
                view->pager()->currentZoom()->zoomIn();
            }
        }
        // Thumbnails come from the same backend.
        settleFor(600);
        ok = save(window, QString::fromLatin1(look.name)) && ok;
        navigator->pop();
        QCoreApplication::processEvents();
    }
    // Puts back light English, so that shots taken later do not inherit the dark Myanmar look.
    applyViewerLook(app, AppThemeMode::light, false);
    return ok;
}
