/*
 * Photographs the signature templates section and the create sheet over canned backend data. The
 * templates are registered with the still backend first, since the pages load them once they are
 * pushed. Then each screen, width and look gets a new page, a wait for its rows, a save and a pop
 * back to the first route. The window's size and layout constraint, the theme and the locale are
 * shared with other shots and are reset at the end.
 */
#include "signature_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/signature/presentation/pages/signature_template_section.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/widgets/create_signature_side_sheet.h"
#include "features/signature/presentation/widgets/signature_card.h"
#include "features/signature/presentation/widgets/signature_editor_fields.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/env.h"
#include "shared/theme/theme_controller.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

namespace {

// Draws a pen stroke on a transparent 600 by 200 image, so the signature shows on light and dark
// backgrounds alike, and returns it as PNG bytes.
QByteArray stillSignaturePng() {
    QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xFF1B2A8C), 9, Qt::SolidLine, Qt::RoundCap));
        QPainterPath stroke(QPointF(40, 140));
        // Each curve starts where the last one ended, so the line runs unbroken from (40, 140)
        // through (170, 140), (280, 110) and (420, 100) to (560, 90).
        stroke.cubicTo(110, 20, 150, 40, 170, 140);
        stroke.cubicTo(190, 190, 240, 60, 280, 110);
        stroke.cubicTo(320, 160, 360, 70, 420, 100);
        stroke.cubicTo(470, 130, 520, 80, 560, 90);
        painter.drawPath(stroke);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Turns the ops into compact JSON text, because a template's content travels as a string inside
// the JSON reply and not as a nested array.
QString stillDelta(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

void serveSignatureData(StillBackend& backend) {
    // This path must stay equal to the end of the image's url below, or the picture request finds
    // no entry.
    backend.serveFile("/still-signature.png", stillSignaturePng(), "image/png");
    // The id ties the two halves together: the content inserts "still-sig-1", and the row's image
    // object gives the url for that same id.
    const QJsonObject image{{"id", "still-sig-1"},
                            {"url", Env::defaultUrl() + QStringLiteral("/still-signature.png")}};
    const QString withImage = stillDelta(QJsonArray{
        QJsonObject{{"insert", QJsonObject{{"image", "still-sig-1"}}}},
        QJsonObject{{"insert", "\nAung Min Thu\n"}},
        QJsonObject{{"insert", "Shwe Pyi Trading"}, {"attributes", QJsonObject{{"italic", true}}}},
        QJsonObject{{"insert", "\n"}}});
    // The rows cover different kinds of content: an image with italic text, a single line, plain
    // text that is not JSON, and two lines.
    QJsonArray rows{
        QJsonObject{{"id", "1"}, {"name", "Formal"}, {"content", withImage}, {"image", image}},
        QJsonObject{{"id", "2"},
                    {"name", "Casual"},
                    {"content", stillDelta(QJsonArray{QJsonObject{{"insert", "Aung\n"}}})}},
        QJsonObject{{"id", "3"},
                    {"name", "Board approval"},
                    {"content", "Aung Min Thu, for the board (plain text)"}},
        QJsonObject{{"id", "4"},
                    {"name", "Finance desk"},
                    {"content", stillDelta(QJsonArray{
                                    QJsonObject{{"insert", "Aung Min Thu\nFinance desk\n"}}})}},
    };
    // One page that is also the last, with the total taken from the rows, so adding a template
    // needs no second edit.
    backend.serveJson("/signatures", QJsonObject{{"data", rows},
                                                 {"meta", QJsonObject{{"current_page", 1},
                                                                      {"last_page", 1},
                                                                      {"total", rows.size()}}}});
}

} // namespace

bool saveSignatureShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Must come before the first page is pushed, as the wait below depends on these rows arriving.
    serveSignatureData(backend);
    enum class SignatureScreen { section, createSheet };
    const std::pair<SignatureScreen, const char*> screens[] = {
        {SignatureScreen::section, "signature_templates"},
        {SignatureScreen::createSheet, "signature_create_sheet"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    const QSize before = window.size();
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        // Remembered before any pass changes it, because the narrow pass switches it off and both
        // the wide pass and the end put it back.
        constraint = window.layout()->sizeConstraint();
    }
    container.read(checkHasInternetProvider).set(true);
    for (const auto& [screen, baseName] : screens) {
        for (const bool narrow : {false, true}) {
            // Only the section is taken at phone width. That gives three passes of four looks,
            // twelve pictures in all.
            if (narrow && screen != SignatureScreen::section) {
                continue;
            }
            if (narrow) {
                if (window.layout()) {
                    // Without this and the cleared minimum size, the layout could keep the window
                    // wider than 420 pixels.
                    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
                }
                window.setMinimumSize(0, 0);
                window.resize(420, 860);
            } else {
                // Also undoes the narrow pass of the screen before, since the create sheet's wide
                // pass follows the section's 420 pixel one.
                window.resize(before);
                if (window.layout()) {
                    window.layout()->setSizeConstraint(constraint);
                }
            }
            settleFor(200);
            const QString name =
                QString::fromLatin1(baseName) + (narrow ? QStringLiteral("_420") : QString());
            for (const auto& [mode, myanmar] : looks) {
                // Theme and language are set before the page is built, so it is created in the
                // look it is saved in.
                ThemeController::instance().setThemeMode(mode);
                app.localizations()->setLocale(myanmar ? AppLocale::myanmar()
                                                       : AppLocale::english());
                container.read(checkHasInternetProvider).set(true);
                auto* page = new PersonalSettingPage(
                    container, PersonalSettingSection::createSignature, &window);
                navigator->push(new PageRoute(page));
                // Waits up to three seconds for the section to exist and its model to hold a row.
                // The result is not used: on a timeout the picture is taken anyway.
                settleUntil(
                    [page] {
                        auto* section = page->findChild<SignatureTemplateSection*>();
                        return section && section->model()->rowCount() > 0;
                    },
                    3000);
                settleFor(600);
                // Declared outside the if so that the sheet's pending result lives until the look
                // is saved and popped. It stays empty for the section screen.
                std::optional<TaskResult<void>> sheet;
                if (screen == SignatureScreen::createSheet) {
                    sheet.emplace(showCreateSignatureSideSheet(page, container));
                    settleFor(400);
                    // The sheet on screen (an earlier look's may not be deleted yet).
                    for (auto* shown : navigator->findChildren<CreateSignatureSideSheet*>()) {
                        if (shown->isVisible()) {
                            // The name is typed as key events through the line edit, while the
                            // body goes in through the rich text controller.
                            QTest::keyClicks(shown->fields()->nameField()->lineEdit(),
                                             "Board approval");
                            shown->fields()->controller()->insertText(
                                QStringLiteral("For the board"));
                        }
                    }
                }
                settleFor(500);
                // Base name, width, theme and language in turn, for example
                // "signature_templates_420_dark_my".
                const QString shot = name +
                                     (mode == AppThemeMode::dark ? QStringLiteral("_dark")
                                                                 : QStringLiteral("_light")) +
                                     (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
                // Saving comes first in the expression, so a failed picture does not stop the
                // later ones.
                ok = save(window, shot) && ok;
                // Closes this look's page before the next one is pushed.
                navigator->popUntilFirst();
                settleFor(100);
            }
        }
    }
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
