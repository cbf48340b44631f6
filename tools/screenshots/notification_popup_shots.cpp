/*
 * Photographs the notification pop-up cards and the three ways to choose a notification sound, one
 * scene after another in each look of kShotLooks. Each shot builds a session with its own
 * container and a silent audio player, brings the scene up through the app's navigator or its
 * pop-up host, waits for it and saves the window. The host is shared with the running app: it is
 * lent the session's container for a card and handed the app's own again before the session ends.
 * Pages are popped and deleted within the same span, since they too refer to that container.
 */
#include "notification_popup_shots.h"

#include "shot_settle.h"

#include "common_widget/common_ink_well.h"
#include "core/audio/audio_gateway.h"
#include "core/session/app_keys.h"
#include "core/session/app_session_scope.h"
#include "features/notification/presentation/offered/notification_sound_setting_side_sheet.h"
#include "features/notification/presentation/providers/notification_popup_notifier.h"
#include "features/notification/presentation/providers/notification_settings_notifier.h"
#include "features/notification/presentation/providers/sound_preview_notifier.h"
#include "features/notification/presentation/widgets/notification_popup_overlay_host.h"
#include "features/notification/presentation/widgets/notification_setting_icon.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

// A player that plays nothing and never ends, so the preview's waveform stays on.
class SilentPlayer final : public AudioGateway {
public:
    // Each call finishes at once and reports nothing back, so a preview that was started gets no
    // sign of an end from here.
    QCoro::Task<void> setUrl(QString) override { co_return; }
    QCoro::Task<void> setFilePath(QString) override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    // An empty optional: the player claims no length for the sound.
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override {
        co_return std::nullopt;
    }
    void dispose() override {}
};

// The creation time is fixed instead of read from the clock, so the item is identical on each run.
NotificationItem stillMention() {
    NotificationItem item;
    item.id = QStringLiteral("still-1");
    item.type = NotificationType::mention;
    item.rawEvent = QStringLiteral("user_mentioned");
    item.title = QStringLiteral("You were mentioned");
    item.subtitle = QStringLiteral("Ko Zaw Lin: @Aung Min Thu can you check the March invoice?");
    item.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
    return item;
}

// Set apart from the mention by its type and raw event, and stamped a quarter of an hour later.
NotificationItem stillReminder() {
    NotificationItem item;
    item.id = QStringLiteral("still-2");
    item.type = NotificationType::calendarReminder;
    item.rawEvent = QStringLiteral("calendar_reminder");
    item.title = QStringLiteral("Budget sync with the sales team");
    item.subtitle = QStringLiteral("Starts at 10:00 in the meeting room on the 3rd floor.");
    item.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 45));
    return item;
}

// A new scene needs an entry in the `scenes` table and a case in the switch, and a place in the
// `narrow` test if it is to be shot at phone width.
enum class Scene { card, reminder, mobileCard, soundSheet, mobileSoundSheet, menu, bottomSheet };

struct StillSession {
    // The preview notifier is given a factory, not a player, so it creates its SilentPlayer itself
    // when it wants one.
    ProviderContainer container{{notificationSettingsProvider.overrideWith([] {
                                     return std::make_unique<NotificationSettingsNotifier>(nullptr);
                                 }),
                                 soundPreviewProvider.overrideWith([] {
                                     return std::make_unique<SoundPreviewNotifier>(
                                         [] { return std::make_unique<SilentPlayer>(); });
                                 })}};
    // Runs at the end of each look's pass; by then the host and the pages must have let go of the
    // container.
    ~StillSession() { container.dispose(); }
};

// A click in the middle of `widget`, as a person's.
void pressCentre(QWidget* widget) {
    // QRectF gives the true middle: a 100 by 40 widget is pressed at (50, 20), where the integer
    // QRect would say (49, 19).
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The buttons argument is the state after the event, so it holds the left button on the press
    // and none on the release. sendEvent delivers before it returns, which is why both events can
    // live on the stack.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// A title bar holding the sound icon at its right, as the notification list places it.
QWidget* iconPage(ProviderContainer& container, NotificationSettingIcon** icon) {
    // The page has no parent yet; the caller passes it on to a route. Through `icon` the caller
    // also gets a pointer to the button, which is valid as long as the page lives, because the
    // page becomes its parent once the bar joins the column.
    auto* page = new QWidget;
    // Makes the page paint its own background, so what lies under it doesn't show through.
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    *icon = new NotificationSettingIcon(container);
    bar->addWidget(*icon);
    column->addLayout(bar);
    column->addStretch(1);
    return page;
}

} // namespace

bool saveNotificationPopupShots(QWidget& window, MyApp& app,
                                const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    auto* host = window.findChild<NotificationPopupOverlayHost*>();
    AppSessionScope* scope = sessionScopeKey.currentState();
    // All three are needed later, so the check comes before the window or the host is touched.
    if (!navigator || !host || !scope) {
        return false;
    }
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::card, "notification_popup_card"},
        {Scene::reminder, "notification_reminder_card"},
        {Scene::mobileCard, "notification_popup_card_mobile"},
        {Scene::soundSheet, "notification_sound_sheet"},
        {Scene::mobileSoundSheet, "notification_sound_sheet_mobile"},
        {Scene::menu, "notification_sound_menu"},
        {Scene::bottomSheet, "notification_sound_bottom_sheet_mobile"},
    };
    const QSize before = window.size();
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
    }
    bool ok = true;
    NotificationSettingIcon* menuIcon = nullptr;
    for (const auto& [scene, name] : scenes) {
        // True for the three scenes whose file name ends in _mobile.
        const bool narrow = scene == Scene::mobileCard || scene == Scene::mobileSoundSheet ||
                            scene == Scene::bottomSheet;
        if (narrow) {
            if (window.layout()) {
                window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            }
            window.setMinimumSize(0, 0);
            window.resize(420, 860);
        } else {
            // Wide and narrow scenes alternate in the table: the sound sheet follows the phone
            // card, so the constraint has to come back here and not just at the end.
            window.resize(before);
            if (window.layout()) {
                window.layout()->setSizeConstraint(constraint);
            }
        }
        settleFor(200);
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            StillSession session;
            ProviderContainer& container = session.container;
            bool shown = true;
            switch (scene) {
            case Scene::card:
            case Scene::mobileCard:
            case Scene::reminder:
                // The host now points at a container that dies with this pass. It has to be in
                // place before the push, because the item goes into this container's notifier.
                host->setContainer(&container);
                container.read(notificationPopupProvider)
                    .push(scene == Scene::reminder ? stillReminder() : stillMention());
                // Past the entrance.
                settleFor(500);
                // An anchor is taken as the sign that the card is up.
                shown = host->anchor() != nullptr;
                break;
            case Scene::soundSheet:
            case Scene::mobileSoundSheet: {
                // Not awaited, so the shot can be taken while the sheet is open.
                QCoro::Task<void> opened =
                    NotificationSoundSettingSideSheet::show(navigator, container);
                Q_UNUSED(opened);
                shown = settleUntil(
                    [navigator] {
                        return navigator->findChild<NotificationSoundSettingSideSheet*>() !=
                               nullptr;
                    },
                    3000);
                if (auto* sheet = navigator->findChild<NotificationSoundSettingSideSheet*>()) {
                    // Starts the preview on the session's notifier, which plays through
                    // SilentPlayer.
                    QCoro::Task<void> playing =
                        container.read(soundPreviewProvider).play(NotificationSound::crystalChime);
                    Q_UNUSED(playing);
                    // Picked, so Confirm is on.
                    pressCentre(sheet->soundTile(NotificationSound::crystalChime));
                }
                break;
            }
            case Scene::menu:
            case Scene::bottomSheet: {
                NotificationSettingIcon* icon = nullptr;
                // iconPage fills `icon` while the route is being built, so it can be used from the
                // next line on.
                navigator->push(new PageRoute(iconPage(container, &icon)));
                menuIcon = icon;
                settleFor(300);
                icon->onTap();
                shown = settleUntil(
                    [icon, navigator, scene] {
                        // The tap is the same in both scenes. On desktop the icon's own menu must
                        // be open; at phone width the sound rows must turn up under the navigator.
                        return scene == Scene::menu
                                   ? icon->isMenuOpen()
                                   : navigator->findChild<NotificationSoundRows*>() != nullptr;
                    },
                    3000);
                break;
            }
            }
            settleFor(400);
            // The page's arrival can take the focus, and a pinned menu goes with it: open it
            // again once the page has settled.
            if (scene == Scene::menu && menuIcon && !menuIcon->isMenuOpen()) {
                menuIcon->onTap();
                settleFor(200);
            }
            // A menu may sit in a top-level window of its own, which a picture of `window` alone
            // would lack. It is then handed to saveWithPopup as well; in the other cases this
            // stays null.
            QWidget* popup = nullptr;
            if (scene == Scene::menu && menuIcon && menuIcon->menu() &&
                menuIcon->menu()->window() != &window) {
                popup = menuIcon->menu()->window();
            }
            ok = shown &&
                 saveWithPopup(window, popup, QString::fromLatin1(name) + look.suffix(), save) &&
                 ok;
            // Another tap closes the menu while its icon still exists, before the page is popped.
            if (menuIcon && menuIcon->isMenuOpen()) {
                menuIcon->onTap();
            }
            // The icon goes with its page, and a scene that sets no icon would otherwise test a
            // dangling pointer.
            menuIcon = nullptr;
            // Must come before the end of the pass, or the host would keep a pointer to the
            // destroyed session container.
            host->setContainer(scope->container());
            navigator->popUntilFirst();
            settleFor(100);
            // Carries out pending deleteLater calls while the session's container still exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The table ends with a narrow scene, so the window is still 420 by 860 here.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
