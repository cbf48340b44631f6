/*
 * Chooses the shown section, supplies the actions that open a notification's target, and works out
 * whether live updates are impaired. The section starts at chat and moves when a request provider
 * changes or select() is called; a further provider derives from it whether the notifications
 * section is showing. The openers keep no state and receive what they act on as arguments. The
 * impairment flag is recomputed from the session, connectivity, socket and role providers it
 * watches.
 */
#include "shared/main_layout/main_layout_providers.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/network/connectivity_providers.h"
#include "core/socket/families/account_socket_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/offered/announcement_view_sheet.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/notification/domain/services/notification_target_openers.h"
#include "features/notification/domain/services/notifications_tab_shown.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "features/notification/presentation/utils/notification_router.h"
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"

// The listeners turn requests raised elsewhere into section changes, so whoever raises one needs
// no reference to the layout. Just the arrival of a request is used here, not its content. Because
// chat is returned at the end, a rebuild also goes back to chat.
AppTab SelectedTabNotifier::build(Ref& ref) {
    ref.listen(chatOpenRequestsProvider, [this] { select(AppTab::chat); });
    ref.listen(chatReportNotificationRequestsProvider, [this] { select(AppTab::notifications); });
    ref.listen(notificationCalendarRequestsProvider, [this] { select(AppTab::eventCalendar); });
    return AppTab::chat;
}

const NotifierProvider<SelectedTabNotifier> selectedTabProvider({.name = "selectedTab"});
const Provider<bool> notificationsTabShownProvider(
    [](Ref& ref) { return ref.watch(selectedTabProvider).state() == AppTab::notifications; },
    {.name = "notificationsTabShown"});

const Provider<NotificationTargetOpeners> notificationTargetOpenersProvider(
    [](Ref&) {
        NotificationTargetOpeners openers;
        openers.openTicket = [](QWidget* context, ProviderContainer& container,
                                const QString& ticketId) {
            openRequestTicketReview(context, container, ticketId);
        };
        openers.openTask = [](QWidget* context, ProviderContainer& container,
                              const QString& taskId) {
            openTaskDetailPage(context, container, taskId);
        };
        openers.openAnnouncement = [](QWidget* context, ProviderContainer& container,
                                      std::optional<QString> memoryId) {
            // Left to run: the sheet owns what follows.
            QCoro::Task<void> shown =
                AnnouncementViewSheet::show(context, container, std::move(memoryId));
            Q_UNUSED(shown);
        };
        // Records the message id and slug and nothing more; no scrolling happens at this point,
        // which is why no widget is passed.
        openers.scrollChatTo = [](ProviderContainer& container, const QString& messageId,
                                  const QString& slug) {
            container.read(pendingChatScrollTargetProvider).set(ChatScrollTarget{messageId, slug});
        };
        openers.openConversation = [](QWidget* context, ProviderContainer& container,
                                      const QString& slug,
                                      std::optional<ConversationCollectionHint> hint,
                                      std::optional<QString> conversationId,
                                      std::optional<bool> isExternal) {
            // A QCoro task begins at the call and runs on after its handle is gone, so the opener
            // returns without waiting for the conversation.
            QCoro::Task<void> opening = openConversationBySlug(
                container, context, slug, std::move(hint), std::move(conversationId), isExternal);
            Q_UNUSED(opening);
        };
        return openers;
    },
    {.name = "notificationTargetOpeners"});

const NotifierProvider<SidebarExpandedNotifier>
    sidebarExpandedProvider({.name = "sidebarExpanded"});

const Provider<bool> liveUpdatesDegradedProvider(
    [](Ref& ref) {
        const SessionState& session = ref.watch(sessionProvider).state();
        const QString userId = session.userId();
        // Without a user there are no live updates to lose, so the answer is false even when
        // offline.
        if (userId.isEmpty()) {
            return false;
        }
        const std::optional<bool> online = ref.watch(checkHasInternetProvider).state();
        // The state is optional: a known false counts as offline, while an unknown one falls
        // through to the socket checks.
        if (online == false) {
            return true;
        }
        const bool bootstrapFailed =
            ref.watch(notificationSocketBootstrapProvider).state().hasError();
        // Without a company the role sources are neither watched nor counted, and the bootstrap
        // alone decides.
        if (!session.hasCompany) {
            return bootstrapFailed;
        }
        // Each is watched, so each stays alive while the section area is shown.
        const bool roleFamilyFailed =
            ref.watch(rolePermissionSocketProvider(userId)).state().hasError();
        const bool roleFailed = ref.watch(currentRoleProvider).state().hasError();
        // The three results are read into locals first; inside this expression a true operand
        // would skip the watches to its right.
        return bootstrapFailed || roleFamilyFailed || roleFailed;
    },
    {.name = "liveUpdatesDegraded"});
