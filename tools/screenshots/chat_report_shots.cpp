#include "chat_report_shots.h"

#include "shot_settle.h"

#include "common_widget/fields/common_search_field.h"
#include "core/session/app_keys.h"
#include "features/conversation/presentation/pages/chat_search_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"

#include <QLayout>
#include <QLineEdit>
#include <QWidget>

bool saveChatReportShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const QSize before = window.size();
    const std::pair<QSize, const char*> sizes[] = {
        {QSize(1280, 800), "1280"}, {QSize(1920, 1080), "1920"}, {QSize(420, 860), "420"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    const auto suffix = [](AppThemeMode mode, bool myanmar) {
        return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
               (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
    };
    navigator->popUntilFirst();
    container.read(selectedTabProvider).select(AppTab::chat);
    bool ok = true;
    // The desktop split's minimum would hold the window wide; the shots choose the size.
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    window.setMinimumSize(0, 0);
    for (const auto& [size, name] : sizes) {
        window.resize(size);
        settleFor(300);
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            settleFor(300);
            ok = save(window, QStringLiteral("chat_report_") + QString::fromLatin1(name) +
                                  suffix(mode, myanmar)) &&
                 ok;
        }
    }
    // The search page of mobile sizes, with the hits of one query.
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        auto* search = new ChatSearchPage(container);
        navigator->push(new PageRoute(search, QStringLiteral("chat-search")));
        settleFor(200);
        search->field()->lineEdit()->setFocus();
        search->field()->lineEdit()->insert(QStringLiteral("a"));
        settleUntil(
            [search] {
                return search->face() != ChatSearchPage::Face::loading &&
                       search->face() != ChatSearchPage::Face::idle;
            },
            3000);
        settleFor(300);
        ok = save(window, QStringLiteral("chat_search") + suffix(mode, myanmar)) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    settleFor(300);
    return ok;
}
