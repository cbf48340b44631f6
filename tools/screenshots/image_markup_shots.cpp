/*
 * Builds one marked-up photo per look by sending mouse gestures to the real editing surfaces, then
 * saves a stage that paints the result twice. The surfaces and the stage share one notifier, found
 * by container and key: the surfaces are short-lived children of the stage, and the stage reads
 * the current image from the notifier whenever it paints. The order matters: the image is loaded
 * first, then come the crop, pen, caption and sticker, and only then is the stage shown. Each look
 * has its own container, so no markup carries over from one to the next.
 */
#include "image_markup_shots.h"

#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/crop_edit_surface.h"
#include "features/image_markup/presentation/widgets/draw_edit_surface.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "features/image_markup/presentation/widgets/overlay_edit_surface.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// 560 by 420 is 4:3 like the 1600 by 1200 photo, so the whole photo fills a panel at a scale of
// 0.35 without being stretched. A photo of another shape would be distorted in the left panel.
constexpr QSize kMarkupPanel(560, 420);
constexpr int kMarkupGap = 24;

QImage markupShotPhoto() {
    QImage photo(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 1200);
    sky.setColorAt(0, QColor(86, 156, 214));
    sky.setColorAt(0.6, QColor(250, 214, 165));
    sky.setColorAt(1, QColor(70, 110, 80));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 240, 200));
    painter.drawEllipse(QPointF(1150, 330), 130, 130);
    painter.setBrush(QColor(40, 70, 50));
    QPolygonF hills;
    hills << QPointF(0, 1200) << QPointF(0, 860) << QPointF(420, 700) << QPointF(800, 880)
          << QPointF(1200, 720) << QPointF(1600, 900) << QPointF(1600, 1200);
    painter.drawPolygon(hills);
    return photo;
}

// Sends one pointer gesture to a surface, as a mouse would.
void dragOn(QWidget& surface, const QList<QPointF>& path) {
    // Delivers the event straight to the surface and returns once it is handled, so the surface
    // need not be shown and the event can live on the stack.
    const auto send = [&surface](QEvent::Type type, QPointF at, Qt::MouseButton button,
                                 Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &event);
    };
    // The path needs at least one point. With exactly one, the gesture is a click: the loop sends
    // no moves and the release lands where the press did.
    send(QEvent::MouseButtonPress, path.first(), Qt::LeftButton, Qt::LeftButton);
    for (qsizetype i = 1; i < path.size(); ++i) {
        // A move is caused by no button, but the left one is still reported as held, which is how
        // a widget tells a drag from a hover.
        send(QEvent::MouseMove, path.at(i), Qt::NoButton, Qt::LeftButton);
    }
    // The held buttons are those after the event, so the release names the left button and reports
    // none as down.
    send(QEvent::MouseButtonRelease, path.last(), Qt::LeftButton, Qt::NoButton);
}

// Turns a crop stored as fractions into pixels of a given size. On a 560 by 420 panel, a left edge
// of 0.125 becomes 70 and a bottom edge of 0.5 becomes 210.
QRectF cropInPixels(const MarkupRect& crop, QSizeF whole) {
    return QRectF(QPointF(crop.left * whole.width(), crop.top * whole.height()),
                  QPointF(crop.right * whole.width(), crop.bottom * whole.height()));
}

// Two previews of one image: whole with the crop frame, and cropped with its overlays.
class MarkupShotStage : public QWidget {
public:
    MarkupShotStage(ProviderContainer& container, ImageMarkupEditorKey key, QImage photo,
                    const AppThemeData& theme)
        : container_(container), key_(std::move(key)), photo_(std::move(photo)), theme_(theme) {
        // Two panels side by side with a gap around and between them: 1192 by 468.
        resize(kMarkupPanel.width() * 2 + kMarkupGap * 3, kMarkupPanel.height() + kMarkupGap * 2);
    }

    // Shared by the painting and by the code that places the editing surfaces, so a point on a
    // surface is the same point of the painted photo.
    QRectF leftPanel() const {
        return QRectF(QPointF(kMarkupGap, kMarkupGap), QSizeF(kMarkupPanel));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme_.colorScheme.surfaceContainer());
        ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
        // Dereferenced without a test: an image has to be loaded under this key before the stage
        // is first painted.
        const ImageEditItem& item = *notifier.state().current();

        // The crop tool: the whole image, its markup and the crop frame.
        const QSizeF whole(kMarkupPanel);
        // The restore below undoes this panel's translation, because the second panel is placed in
        // the stage's own coordinates.
        painter.save();
        painter.translate(leftPanel().topLeft());
        painter.drawImage(QRectF(QPointF(0, 0), whole), photo_);
        ImageMarkupPainter{item.strokes}.paint(painter, whole);
        // No selection is passed here, so only the right panel is given the selected overlay.
        ImageMarkupOverlayPainter{item.overlays, std::nullopt, notifier.stickers()}.paint(painter,
                                                                                          whole);
        CropOverlayPainter{cropInPixels(item.crop, whole)}.paint(painter, whole);
        painter.restore();

        // The sticker tool: only the crop, fitted into the panel, the sticker selected.
        const MarkupRect& crop = item.crop;
        const QSizeF visible(photo_.width() * crop.width(), photo_.height() * crop.height());
        // The smaller ratio keeps the crop inside the panel on both axes. A crop half as wide and
        // three quarters as high as the photo is 800 by 900; the ratios are 0.7 and 0.467, so it
        // is drawn about 373 by 420.
        const double scale = std::min(kMarkupPanel.width() / visible.width(),
                                      kMarkupPanel.height() / visible.height());
        const QSizeF fitted = visible * scale;
        // The size the whole photo would have at that scale: for the same crop, 373 / 0.5 by 420 /
        // 0.75, about 747 by 560. Strokes and overlays are placed relative to the whole photo, not
        // the crop, so they are painted with this size.
        const QSizeF wholeAtFit(fitted.width() / crop.width(), fitted.height() / crop.height());
        // Centres the fitted crop in the right panel, which begins at 608. The 373 wide example
        // gets about 93 on either side and starts near 701.
        const QPointF window(kMarkupPanel.width() + kMarkupGap * 2 +
                                 (kMarkupPanel.width() - fitted.width()) / 2,
                             kMarkupGap + (kMarkupPanel.height() - fitted.height()) / 2);
        painter.save();
        // Everything is painted at whole-photo size and shifted until the crop's corner meets the
        // window's corner; the clip then hides what lies outside the crop. It is set before the
        // translation because its rectangle is in stage coordinates.
        painter.setClipRect(QRectF(window, fitted));
        painter.translate(window -
                          QPointF(crop.left * wholeAtFit.width(), crop.top * wholeAtFit.height()));
        painter.drawImage(QRectF(QPointF(0, 0), wholeAtFit), photo_);
        ImageMarkupPainter{item.strokes}.paint(painter, wholeAtFit);
        ImageMarkupOverlayPainter{item.overlays, notifier.state().selectedOverlay,
                                  notifier.stickers()}
            .paint(painter, wholeAtFit);
        painter.restore();
    }

private:
    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    QImage photo_;
    const AppThemeData& theme_;
};

} // namespace

bool saveImageMarkupShots(MyApp& app, const std::function<bool(QWidget&, const QString&)>& save) {
    struct Look {
        AppThemeMode mode;
        bool myanmar;
        const char* name;
    };
    const Look looks[] = {
        {AppThemeMode::light, false, "image_markup_light_en"},
        {AppThemeMode::light, true, "image_markup_light_my"},
        {AppThemeMode::dark, false, "image_markup_dark_en"},
        {AppThemeMode::dark, true, "image_markup_dark_my"},
    };
    // Deletes the folder when the function returns, so it has to outlive the loop, where each look
    // loads the photo from it again.
    QTemporaryDir folder;
    const QImage photo = markupShotPhoto();
    const QString path = folder.filePath(QStringLiteral("harbour.jpg"));
    if (!photo.save(path, "JPG", 90)) {
        std::fprintf(stderr, "cannot write the markup photo\n");
        return false;
    }
    bool ok = true;
    for (const Look& look : looks) {
        ThemeController::instance().setThemeMode(look.mode);
        app.localizations()->setLocale(look.myanmar ? AppLocale::myanmar() : AppLocale::english());
        // Declared before the stage and the subscription, so it is destroyed after them; the stage
        // keeps a reference to it.
        ProviderContainer container;
        const ImageMarkupEditorKey key{QStringLiteral("screenshots"),
                                       QString::fromLatin1(look.name)};
        MarkupShotStage stage(container, key, photo, ThemeController::themeOf(&stage));
        // Held open as the page would hold it, while surfaces come and go.
        ProviderSubscription editor =
            container.listen(imageEditNotifierProvider(key), [](const ImageEditState&) {});
        ImageEditNotifier& notifier = container.read(imageEditNotifierProvider(key));
        // The editor reads the photo from its file, while the stage paints the copy in memory.
        // Both come from the same picture, so the markup lines up.
        notifier.load({ImageEditItem{path, QStringLiteral("harbour.jpg"), 0, FileSource::gallery}},
                      10, true);
        const QRectF panel = stage.leftPanel();
        const QSizeF whole(kMarkupPanel);

        // The crop: two corner drags on the crop surface.
        notifier.setTool(MarkupTool::crop);
        {
            // A child of the stage, but on the stack. Its block ends before the stage is shown,
            // which takes the surface off its parent, so it neither covers the painted panels nor
            // is deleted by the stage as well.
            CropEditSurface crop(container, key, &stage);
            crop.setGeometry(panel.toRect());
            // The frame starts as the whole panel, which puts its corners at 0, 0 and 560, 420,
            // where the two drags press.
            crop.setCrop(QRectF(QPointF(0, 0), whole), whole);
            dragOn(crop, {{0, 0}, {40, 30}, {70, 50}});
            // Ends 60 left of and 48 above the corner. The press is still at 560, 420, since the
            // first drag took hold of the opposite corner.
            dragOn(crop, {{560, 420}, {520, 390}, {500, 372}});
        }
        notifier.closeCrop();

        // A pen stroke across the hills on the draw surface.
        notifier.setTool(MarkupTool::draw);
        notifier.setStrokeSize(6);
        notifier.setStrokeColor(0xFFFF0A01);
        {
            DrawEditSurface draw(container, key, &stage);
            draw.setGeometry(panel.toRect());
            draw.setWholeSize(whole);
            QList<QPointF> wave;
            for (int i = 0; i <= 40; ++i) {
                const double t = i / 40.0;
                // One full wave in 41 points, from x 120 to 440. With y growing downwards it dips
                // first: near 200, 290 after a quarter, near 360, 210 after three quarters, and
                // back to about 250 at the end.
                wave.append(QPointF(120 + 320 * t, 250 + 40 * std::sin(t * 6.28)));
            }
            dragOn(draw, wave);
        }

        // A caption, then a sticker, which stays selected.
        notifier.setTool(MarkupTool::text);
        notifier.beginTextEntry(QPointF(0.42, 0.22));
        notifier.commitText(look.myanmar ? QStringLiteral("ကမ်းနားမှ နေဝင်ချိန်")
                                         : QStringLiteral("Sunset at the harbour"));
        notifier.setTool(MarkupTool::sticker);
        // Runs the task to its end here, because the code below takes the last overlay as the
        // sticker. A failed load marks the run as failed, but the picture is still taken.
        const auto placed = runTask(
            notifier.addSticker(QStringLiteral("assets/images/stickers/original/done.webp")));
        if (!placed || notifier.state().failure) {
            std::fprintf(stderr, "the markup sticker did not load\n");
            ok = false;
        }
        {
            // The sticker moved a little by a drag on the overlay surface.
            OverlayEditSurface overlays(container, key, &stage);
            overlays.setGeometry(panel.toRect());
            overlays.setItem(*notifier.state().current(), whole);
            const ImageMarkupOverlay& sticker = notifier.state().current()->overlays.last();
            // Worked out before the drag, which may replace the overlay that the reference points
            // to. A sticker at 0.5, 0.5 is grabbed at 280, 210.
            const QPointF at(overlayPosition(sticker).x() * whole.width(),
                             overlayPosition(sticker).y() * whole.height());
            dragOn(overlays, {at, at + QPointF(30, 20), at + QPointF(60, 40)});
        }
        // Shown only now, so the first paint already finds the finished markup.
        stage.show();
        ok = save(stage, QString::fromLatin1(look.name)) && ok;
        stage.hide();
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
