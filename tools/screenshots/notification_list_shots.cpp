/*
 * Photographs the notification list page, plain and with its filter sheet open, at two window
 * sizes and in each look of kShotLooks. Each shot gets its own session, whose container swaps in a
 * repository that answers from fixed items, so the page fills without a server. The page is pushed
 * on the app's navigator, the code waits until the rows are there, saves the window and pops back
 * to the first page. Widgets built on a session's container have to be gone before that session
 * ends, which fixes the order of the clean-up steps. Window size, layout constraint and light
 * theme are put back at the end.
 */
#include "notification_list_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/notification/domain/repositories/notification_repository.h"
#include "features/notification/presentation/pages/notification_list_page.h"
#include "features/notification/presentation/providers/notification_available_events_notifier.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "features/notification/presentation/providers/notification_settings_notifier.h"
#include "features/notification/presentation/widgets/notification_filter_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QLayout>

#include <memory>

namespace {

// Builds one row from an age in minutes instead of a date, so the rows keep their distance from
// the moment of the run.
NotificationItem stillItem(const QString& id, NotificationType type, const QString& event,
                           const QString& title, const QString& subtitle, int minutesAgo, bool read,
                           std::optional<QString> badge = std::nullopt) {
    NotificationItem item;
    item.id = id;
    item.type = type;
    item.rawEvent = event;
    item.title = title;
    item.subtitle = subtitle;
    // Minutes become negative seconds: 95 gives -5700. The cast makes the product 64-bit before it
    // is negated and added.
    item.createdAt = QDateTime::currentDateTime().addSecs(-60 * qint64(minutesAgo));
    item.isRead = read;
    item.badgeLabel = std::move(badge);
    return item;
}

// Ages run from 4 minutes to 3 * 1440 + 60 = 4380 minutes, newest first, to spread the rows over
// several days. The wait in saveNotificationListShots compares against the size of this list, so
// rows can be added or dropped here without touching it.
QList<NotificationItem> stillItems() {
    using T = NotificationType;
    const int day = 24 * 60;
    return {
        stillItem("s1", T::mention, "user_mentioned", "You were mentioned",
                  "Ko Zaw Lin: @Aung Min Thu can you check the March invoice?", 4, false),
        stillItem("s2", T::workRequestTaskAssigned, "work_request_task_assigned",
                  "New task assigned", "Prepare the delivery schedule for Yard B", 95, false),
        stillItem("s3", T::calendarReminder, "calendar_reminder", "Budget sync with the sales team",
                  "Starts at 10:00 in the meeting room on the 3rd floor.", 180, true),
        stillItem("s4", T::workRequestDecided, "work_request_decided", "Ticket decided",
                  "TK-0142 Laptop replacement was approved by Daw Hla Hla", day + 120, false),
        stillItem("s5", T::privateMessage, "private_message_received", "Private message",
                  "Ma Thin Thin: The samples arrived this morning.", day + 300, true),
        stillItem("s6", T::companyMemory, "company_memory_received", "New announcement",
                  "Office closed on Friday for the water festival", 3 * day, true,
                  QStringLiteral("Holiday")),
        stillItem("s7", T::directChatExternalInvitation, "direct_chat_external_invitation",
                  "Direct chat invitation", "U Kyaw Min Oo of Shwe Taung Trading invited you",
                  3 * day + 60, false),
    };
}

// Stands in for the real repository. Reads give the same answer each time, and the two mark
// methods report success without changing anything, so a row keeps its read state through the
// shot.
class StillRepository final : public NotificationRepository {
public:
    QCoro::Task<Result<PaginatedNotifications>> getNotifications(QStringList, int, int) override {
        // The event filter and both page arguments are ignored: any request gets all seven rows
        // and a default PageMeta.
        co_return Success<PaginatedNotifications>{{stillItems(), PageMeta{}}};
    }
    // Matches the rows of stillItems with read set to false: s1, s2, s4 and s7. Change both
    // together.
    QCoro::Task<Result<int>> getUnreadCount() override { co_return Success<int>{4}; }
    QCoro::Task<Result<void>> markAsRead(QString) override { co_return Success<void>{}; }
    QCoro::Task<Result<void>> markAllAsRead() override { co_return Success<void>{}; }
    QCoro::Task<Result<QList<NotificationEvent>>> getAvailableEvents() override {
        QList<NotificationEvent> events;
        for (const char* key :
             {"new_member_joined_company", "conversation_invitation",
              "direct_chat_external_invitation", "user_mentioned", "message_replied",
              "message_buzzed", "private_message_received", "company_memory_received",
              "work_request_decided", "work_request_task_assigned", "calendar_reminder"}) {
            events.append(NotificationEvent{QString::fromLatin1(key), QString()});
        }
        // Unlike the keys in the loop, this event comes with a text of its own next to its key.
        events.append(NotificationEvent{QStringLiteral("quota_reached"), QStringLiteral("Quota")});
        co_return Success<QList<NotificationEvent>>{events};
    }
};

struct StillSession {
    ProviderContainer container{{
        notificationRepositoryProvider.overrideWith([](Ref&) {
            // The cast fixes the lambda's deduced return type to a pointer to the interface
            // instead of one to StillRepository.
            return std::static_pointer_cast<NotificationRepository>(
                std::make_shared<StillRepository>());
        }),
        notificationFilterProvider.overrideWith(
            [] { return std::make_unique<NotificationFilterNotifier>(nullptr); }),
        notificationSettingsProvider.overrideWith(
            [] { return std::make_unique<NotificationSettingsNotifier>(nullptr); }),
    }};
    // Disposes the container before the member itself is destroyed. A page or sheet that still
    // refers to it must not outlive this point.
    ~StillSession() { container.dispose(); }
};

} // namespace

// Returns true when each shot was reached and saved. Without a navigator it gives up before
// changing the window.
bool saveNotificationListShots(QWidget& window, MyApp& app,
                               const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const QSize before = window.size();
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
    }
    bool ok = true;
    for (const bool narrow : {false, true}) {
        if (narrow) {
            if (window.layout()) {
                // The constraint goes first, then the minimum size: a layout that enforces its own
                // minimum could otherwise keep the window wider than 420.
                window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            }
            window.setMinimumSize(0, 0);
            window.resize(420, 860);
        } else {
            window.resize(before);
        }
        settleFor(200);
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            for (const bool sheet : {false, true}) {
                StillSession session;
                auto* page = new NotificationListPage(session.container);
                navigator->push(new PageRoute(page));
                bool shown = settleUntil(
                    [&] {
                        // The page counts as loaded when the provider holds as many items as
                        // stillItems returns.
                        return session.container.read(notificationListProvider)
                                   .state()
                                   .items.size() == stillItems().size();
                    },
                    3000);
                settleFor(300);
                if (sheet) {
                    // Held, not awaited: this function is no coroutine and has to go on while the
                    // sheet is open.
                    QCoro::Task<void> opened =
                        NotificationFilterSideSheet::show(page, session.container);
                    Q_UNUSED(opened);
                    // The wait stands left of the &&, so the sheet gets its time to open even if
                    // the list was already late. An open sheet without rows doesn't count yet.
                    shown = settleUntil(
                                [navigator] {
                                    auto* open =
                                        navigator->findChild<NotificationFilterSideSheet*>();
                                    return open && !open->rows().isEmpty();
                                },
                                3000) &&
                            shown;
                    settleFor(400);
                }
                const QString name =
                    QStringLiteral("notification_%1%2")
                        .arg(sheet ? QStringLiteral("filter_sheet") : QStringLiteral("list"),
                             narrow ? QStringLiteral("_mobile") : QString());
                // A page that never got ready is not saved. With ok last, one failure leaves the
                // later shots running but still makes the result false.
                ok = shown && save(window, name + look.suffix()) && ok;
                navigator->popUntilFirst();
                settleFor(100);
                // Deletes widgets waiting on deleteLater now, while `session` is alive. Left for
                // later, they would be destroyed after the container they were built on.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    // The last pass was the narrow one, so both the size and the constraint need restoring.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
