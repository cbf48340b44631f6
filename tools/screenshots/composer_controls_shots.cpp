/*
 * Takes two pictures in each of four looks: a panel of freshly built composer controls and the
 * dismiss-edit question. The page's own composer is left alone; the page serves as the backdrop
 * and as the way to its navigator. Both the panel and the question open on that navigator, so one
 * helper can wait, save the window and pop whichever is on top. Each opening therefore needs one
 * call of the helper, or the next picture would still show it.
 */
#include "composer_controls_shots.h"

#include "shot_settle.h"

#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/widgets/placed_popup_route.h"
#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"
#include "features/conversation/presentation/widgets/chat_page/reply_preview_widget.h"
#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"
#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"
#include "features/conversation/presentation/widgets/composer/stop_button.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The parts are control, theme and language: "controls" in the dark theme and Myanmar gives
// "composer_controls_dark_my".
QString composerShotName(const char* what, AppThemeMode mode, bool myanmar) {
    return QStringLiteral("composer_%1_%2_%3")
        .arg(QLatin1String(what), mode == AppThemeMode::dark ? "dark" : "light",
             myanmar ? "my" : "en");
}

// The controls as the composer stacks them: the list over the banners, the stop button
// where the send control stands.
QWidget* composerControlsPanel(ProviderContainer& container) {
    // Made without a parent because the caller hands it to a popup route. The controls inside are
    // children of the panel and go with it.
    auto* panel = new QWidget;
    // A plain widget inside another paints no background by default, and the chat page would show
    // between the controls.
    panel->setAutoFillBackground(true);
    panel->setFixedWidth(520);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(8);
    auto* list = new SpellSuggestionOverlay(
        {QStringLiteral("world"), QStringLiteral("word"), QStringLiteral("would")}, 0, {}, panel);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(12, 0, 12, 0);
    listRow->addWidget(list);
    // The stretch takes the spare width, so the list keeps its own width at the left.
    listRow->addStretch(1);
    column->addLayout(listRow);
    column->addWidget(new ReplyPreviewWidget(
        container, QStringLiteral("Kyaw Zin Htet"),
        QStringLiteral("The shipment leaves Yangon on Friday morning, please confirm the "
                       "truck and the paperwork before Thursday evening"),
        {}, [] {}, {}, panel));
    column->addWidget(new EditingPreviewWidget(
        container, QStringLiteral("Budget for the offsite is ready for review"), [] {}, panel));
    // The send control's colour: the brand colour, the on-surface colour in the dark theme.
    const AppThemeData& theme = ThemeController::themeOf(panel);
    const QColor sendColour =
        theme.isDark() ? theme.colorScheme.onSurface : theme.colorScheme.primary;
    auto* stopRow = new QHBoxLayout;
    stopRow->addStretch(1);
    stopRow->addWidget(new StopButton([] {}, sendColour, panel));
    stopRow->addSpacing(16);
    column->addLayout(stopRow);
    return panel;
}

} // namespace

// The chat page must already be open. Without it, or without a navigator above it, nothing is
// saved and the result is false.
bool saveComposerControlShots(QWidget& window, MyApp& app, ProviderContainer& container,
                              const std::function<bool(QWidget&, const QString&)>& save) {
    ChatDetailPage* page = window.findChild<ChatDetailPage*>();
    Navigator* navigator = page ? Navigator::of(page) : nullptr;
    if (!page || !navigator) {
        std::fprintf(stderr, "no chat page for the composer controls\n");
        return false;
    }
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    // The save comes before the pop, which would take the control off the window, and before the
    // earlier result, so a past failure does not skip it.
    const auto shootAndClose = [&](const QString& name) {
        settleFor(400);
        ok = save(window, name) && ok;
        navigator->pop();
        settleFor(300);
    };
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        settleFor(300);

        // The answer is not awaited, since nobody is there to choose and the code would not get as
        // far as the picture. The pop in the helper closes the question.
        QCoro::Task<DismissEditChoice> asking = showDismissEditDialog(page);
        shootAndClose(composerShotName("dismiss_edit", mode, myanmar));

        // On a page of 1200 by 800 this is the point (640, 380). The panel is 520 wide, so it ends
        // at 1160, 40 short of the right edge.
        const QPoint at = page->mapTo(navigator, QPoint(page->width() - 560, page->height() - 420));
        navigator->push(new PlacedPopupRoute(
            composerControlsPanel(container),
            [at](const QRect& area, QSize preferred) {
                return QRect(area.topLeft() + at, preferred);
            },
            QStringLiteral("composerControls")));
        shootAndClose(composerShotName("controls", mode, myanmar));
    }
    // The looks end on dark and Myanmar, so the light theme and English are put back for whatever
    // is shot next.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    settleFor(200);
    return ok;
}
