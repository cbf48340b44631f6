/*
 * Saves sixteen pictures of the markup editor: four screens, each in light and dark and in English
 * and Myanmar. Each turn sets the look and the window size, pushes a fresh editor page over the
 * one shared photo and then changes its markup through the notifier read under the same key, not
 * through buttons. The zoomed screen also gets a wheel event, which needs a preview that is
 * already laid out. After the save the page is popped; at the end the window's size is put back
 * and the look set to light and English.
 */
#include "image_markup_editor_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/image_markup/presentation/pages/image_markup_editor_page.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/image_edit_preview.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QWheelEvent>

namespace {

// A yard at dusk: sky, a warehouse and a lorry, so the markup has something to sit on.
QString writeYardPhoto() {
    // The name is fixed, so a later run writes over the same file and copies do not pile up.
    const QString path = QDir::temp().filePath(QStringLiteral("markup-shot-yard.jpg"));
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(0xFF2B4C7E));
    sky.setColorAt(1, QColor(0xFFF2A65A));
    painter.fillRect(0, 0, 1600, 800, sky);
    painter.fillRect(0, 800, 1600, 400, QColor(0xFF5A5F4A));
    painter.fillRect(180, 420, 760, 380, QColor(0xFF8C9BA5));
    painter.fillRect(240, 560, 220, 240, QColor(0xFF3E4A52));
    painter.fillRect(1040, 640, 380, 170, QColor(0xFFD94F30));
    painter.setBrush(QColor(0xFF222222));
    painter.drawEllipse(QPointF(1110, 820), 40, 40);
    painter.drawEllipse(QPointF(1350, 820), 40, 40);
    // Painting ends before the save; otherwise the painter would stay active on the image until
    // the function returns.
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

} // namespace

bool saveImageMarkupEditorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                                const std::function<bool(QWidget&, const QString&)>& save) {
    // Tested before the theme, language or window is touched, so this early return leaves them as
    // they were.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const QString photo = writeYardPhoto();
    enum class Screen { draw, crop, stickers, zoomed };
    const std::pair<Screen, const char*> screens[] = {
        {Screen::draw, "image_markup_editor_draw"},
        {Screen::crop, "image_markup_editor_crop"},
        {Screen::stickers, "image_markup_editor_stickers"},
        {Screen::zoomed, "image_markup_editor_zoomed"}};
    const QSize wide = window.size();
    // Does nothing when the size already fits. The zoomed screen is last in the list, so the first
    // twelve pictures need no resize, the thirteenth shrinks the window and the closing call
    // widens it again.
    const auto sizeFor = [&window, wide](Screen screen) {
        // The zoom is the phone layout's: that picture is taken at a phone's size.
        const QSize wanted = screen == Screen::zoomed ? QSize(420, 860) : wide;
        if (window.size() == wanted) {
            return;
        }
        // By default a layout holds a top-level window to the minimum size of its contents, which
        // could keep it wider than 420.
        if (window.layout()) {
            window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        }
        window.setMinimumSize(0, 0);
        window.resize(wanted);
        settleFor(300);
    };
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            navigator->popUntilFirst();
            sizeFor(screen);
            settleFor(100);
            // One name serves as the picture's name and as the editor's key, for example
            // "image_markup_editor_crop_dark_my", so no two turns share an editor's state.
            const QString shot =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // An editor of its own per picture: the last one may not be disposed yet.
            const ImageMarkupEditorKey key{QStringLiteral("chat_input"), shot};
            // Kept in a local until the end of the turn, past the picture and the pop; its result
            // is not read.
            TaskResult<ImageMarkupResult> editing(ImageMarkupEditorPage::push(
                container, {ImageEditItem{photo, QStringLiteral("yard.jpg"), 0}}, navigator, key,
                10, {}, true, screen == Screen::stickers));
            // The photo arrives some time after the push, and the markup calls below work on the
            // current image.
            settleUntil(
                [&] { return container.read(imageEditNotifierProvider(key)).state().current(); },
                3000);
            ImageEditNotifier& notifier = container.read(imageEditNotifierProvider(key));
            if (screen == Screen::draw || screen == Screen::zoomed) {
                notifier.setTool(MarkupTool::draw);
                notifier.setStrokeSize(5);
                // Read as fractions of the 1600 by 1200 photo, the stroke starts at 896, 624 and
                // ends at 1440, 696, arching over the lorry.
                notifier.addStroke(ImageMarkupStroke{
                    {{0.56, 0.52}, {0.62, 0.47}, {0.72, 0.45}, {0.84, 0.49}, {0.9, 0.58}},
                    0xFFFFB001,
                    0.012});
                notifier.beginTextEntry({0.35, 0.25});
                notifier.commitText(QStringLiteral("Yard B"));
                // Chosen again after the text entry, so that the picture shows the pen's tools
                // whichever tool that entry left active.
                notifier.setTool(MarkupTool::draw);
            } else if (screen == Screen::stickers) {
                // With the timer of a private conversation, set to a minute.
                notifier.setExpiry(MessageExpiry{60});
                notifier.setTool(MarkupTool::sticker);
            } else {
                notifier.setTool(MarkupTool::crop);
                // The photo is 4:3 itself, so this ratio alone need not cut anything; the corner
                // drag below is there to make the frame smaller.
                notifier.setCropAspect(CropAspect::r4x3, 4.0 / 3.0);
                notifier.beginCropDrag();
                notifier.dragHandle(CropHandle::topLeft, {0.12, 0.1}, 4.0 / 3.0);
            }
            if (screen == Screen::zoomed) {
                // The preview must have its phone-size layout first, since the wheel's position is
                // worked out from the target's width and height.
                settleFor(300);
                // Four wheel notches (about 2.4 times) over the lorry, as a hand would pinch.
                // Earlier pages' previews may linger hidden until deleted.
                for (ImageEditPreview* preview : window.findChildren<ImageEditPreview*>()) {
                    if (!preview->isVisible()) {
                        continue;
                    }
                    QWidget* target = preview->surface() ? preview->surface() : preview->clipBox();
                    // On the whole photo these fractions are 1248, 720, inside the lorry's body,
                    // which spans 1040 to 1420 across and 640 to 810 down.
                    const QPointF at(target->width() * 0.78, target->height() * 0.6);
                    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 480),
                                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QCoreApplication::sendEvent(target, &wheel);
                }
            }
            settleFor(600);
            // The save stands before the &&, so one failed picture does not stop the later ones
            // from being taken.
            ok = save(window, shot) && ok;
            navigator->popUntilFirst();
            settleFor(100);
        }
    }
    // Any screen but the zoomed one stands for the size the window had at the start.
    sizeFor(Screen::draw);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
