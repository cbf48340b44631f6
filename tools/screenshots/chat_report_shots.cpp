/*
 * Drives the app's real window through the chat section and hands each arrangement to `save`, in
 * three stages: the page at three sizes, its two tabs with a failing conversation list, and the
 * mobile search page. Window size, theme, locale, session company and backend replies are shared
 * state that the stages change in turn, so their order matters. Pictures are taken after a settle,
 * which gives layout and replies time to arrive. A failed picture makes the result false but does
 * not stop the run, which ends in light English at the window's first size.
 */
#include "chat_report_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_search_field.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/conversation/presentation/pages/chat_search_page.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>

bool saveChatReportShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend, const std::function<void()>& dropToast,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    // Without a navigator there is nothing to drive, so this returns before any shared state is
    // changed.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const QSize before = window.size();
    // The 420 entry has to stay last: the search pictures do not resize the window and take the
    // size this list ends at.
    const std::pair<QSize, const char*> sizes[] = {
        {QSize(1280, 800), "1280"}, {QSize(1920, 1080), "1920"}, {QSize(420, 860), "420"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    // Dark with Myanmar gives "_dark_my", so the narrowest page in that look is saved as
    // "chat_report_420_dark_my".
    const auto suffix = [](AppThemeMode mode, bool myanmar) {
        return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
               (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
    };
    navigator->popUntilFirst();
    container.read(selectedTabProvider).select(AppTab::chat);
    bool ok = true;
    // The desktop split's minimum would hold the window wide; the shots choose the size.
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    // The layout's own constraint is kept so it can be put back at the end; a window without a
    // layout skips both steps.
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    window.setMinimumSize(0, 0);
    // The narrow page's bell counts what the user has not read.
    backend.serveJson("/notification/unread-count",
                      QJsonObject{{"data", QJsonObject{{"unread_count", 7}}}});
    {
        // Started but not awaited: the reply has the settles of the loop below to arrive in.
        QCoro::Task<void> counting = container.read(notificationListProvider).loadUnreadCount();
        Q_UNUSED(counting);
    }
    for (const auto& [size, name] : sizes) {
        window.resize(size);
        settleFor(300);
        // The narrow shell focuses its first stop when it is built first; a run of this module
        // alone would show that ring, one after the other modules does not.
        if (QWidget* focused = QApplication::focusWidget();
            focused && window.isAncestorOf(focused) && size.width() < 1280) {
            focused->clearFocus();
            settleFor(100);
        }
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            settleFor(300);
            // `save` stands to the left of `&&`, so it still runs after an earlier failure; the
            // other way round, one failed picture would skip all later ones.
            ok = save(window, QStringLiteral("chat_report_") + QString::fromLatin1(name) +
                                  suffix(mode, myanmar)) &&
                 ok;
        }
    }
    // A company with nothing cached whose first list cannot be read: the chat and report tabs
    // show the failure with Retry, never "no conversations".
    if (const std::optional<Company> before =
            container.read(sessionProvider).state().currentCompany;
        before) {
        // Inside this block `before` is the company and hides the window size of the same name, so
        // the size to return to needs its own variable.
        const QSize sized = window.size();
        window.resize(1280, 800);
        // Broken before the company changes, so the first list read under the new id already
        // fails.
        backend.breakReplies("/conversation/list");
        Company fresh = *before;
        fresh.id = QStringLiteral("c-uncached");
        container.read(sessionProvider).updateCurrentCompany(fresh);
        settleFor(300);
        auto* section = window.findChild<ChatReportPage*>();
        const std::pair<ChatReportTab, const char*> tabs[] = {
            {ChatReportTab::chat, "chat_report_error"},
            {ChatReportTab::report, "chat_report_error_report_tab"}};
        for (const auto& [tab, name] : tabs) {
            if (section) {
                section->setTab(int(tab));
            }
            // The panel is looked up again at each poll, as it may be null at first. No section,
            // or no error face within 3 seconds, gives false; this tab's pictures are then skipped
            // and the whole run reports false.
            const bool failed =
                section && settleUntil(
                               [section, tab] {
                                   ConversationListPanel* panel = section->panel(tab);
                                   return panel && panel->face() == ConversationPanelFace::error;
                               },
                               3000);
            // The chat list's failure is also toasted; the picture is of the list.
            dropToast();
            for (const auto& [mode, myanmar] : looks) {
                ThemeController::instance().setThemeMode(mode);
                app.localizations()->setLocale(myanmar ? AppLocale::myanmar()
                                                       : AppLocale::english());
                settleFor(300);
                ok =
                    failed && save(window, QString::fromLatin1(name) + suffix(mode, myanmar)) && ok;
            }
        }
        if (section) {
            section->setTab(int(ChatReportTab::chat));
        }
        // Mended before the real company returns, so that its list is not read against the broken
        // reply.
        backend.mendReplies("/conversation/list");
        container.read(sessionProvider).updateCurrentCompany(*before);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        app.localizations()->setLocale(AppLocale::english());
        // The search page below is of the mobile size the loop above ends at.
        window.resize(sized);
        settleFor(300);
    }
    // The search page of mobile sizes, with the hits of one query.
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        // Each look gets a page of its own, so the field starts empty and the query is typed anew.
        auto* search = new ChatSearchPage(container);
        navigator->push(new PageRoute(search, QStringLiteral("chat-search")));
        settleFor(200);
        search->field()->lineEdit()->setFocus();
        search->field()->lineEdit()->insert(QStringLiteral("a"));
        // Idle is ruled out as well as loading: just after the typing the search may not have
        // begun, and a test for loading alone could end the wait at once.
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
    // The size goes back while the constraint is still lifted; only then does the layout get its
    // own rule again.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    settleFor(300);
    return ok;
}
