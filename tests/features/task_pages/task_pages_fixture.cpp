/*
 * Builds the screen the task page tests run on: real repositories and datasources talk to the
 * harness's service, while session, permissions and member roster come from test doubles inside a
 * ProviderContainer. The constructor also sets process-wide hooks for the navigator key and the
 * toasts, and the destructor takes those hooks back. Tests change permissions, company or width
 * through the methods here, each of which ends in idle so that the widgets have followed before
 * the next check.
 */
#include "task_pages_fixture.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/session/app_keys.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"
#include "features/client_invitation/data/repositories/client_invitation_repository_impl.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/providers/company_select_members_notifier.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "shared/toast/app_toast.h"

#include <QTimeZone>

namespace {

bool pagesVendor = true;

// The roster the assignee filter and the "@" picker offer.
class PagesRoster final : public CompanySelectMembersNotifier {
protected:
    // Awaits nothing and sends no request, so the roster does not depend on the fake backend.
    // Neither member is the signed-in "u1".
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        CompanyMember a;
        a.id = QStringLiteral("u2");
        a.name = QStringLiteral("Ko Ko");
        a.active = true;
        CompanyMember b;
        b.id = QStringLiteral("u3");
        b.name = QStringLiteral("Ma Hla");
        b.active = true;
        co_return QList<CompanyMember>{a, b};
    }
};

} // namespace

// The user id "u1" is what the tests put in assigneeId and createdBy to make a task the viewer's
// own.
SessionState PagesSession::build(Ref&) {
    SessionState state;
    state.token = QStringLiteral("t");
    state.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Me")};
    state.hasCompany = true;
    Company company;
    company.id = QStringLiteral("c1");
    company.name = QStringLiteral("Shwe Pyi");
    company.isVendorCompany = pagesVendor;
    state.currentCompany = company;
    return state;
}

// Edits a copy of the live state and publishes it through setState, without running build again.
void PagesSession::setVendor(bool vendor) {
    // Another company: companies compare by id.
    SessionState next = state();
    if (next.currentCompany) {
        // Id and flag change together. With the flag alone changed, the new company would still
        // compare equal to the old one, and whoever depends on the company could miss the switch.
        next.currentCompany->id = vendor ? QStringLiteral("c1") : QStringLiteral("c2");
        next.currentCompany->name =
            vendor ? QStringLiteral("Shwe Pyi") : QStringLiteral("Golden Land");
        next.currentCompany->isVendorCompany = vendor;
    }
    setState(next);
}

// The container borrows h.service and h.time and its permission override captures this, so h and
// permissions have to be declared before container in the struct. The override reads the
// permissions member whenever it runs, not a copy made here.
PagesScreen::PagesScreen(int width, QSet<QString> slugs)
    : permissions(std::move(slugs)),
      container({taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepositoryImpl>(
                     std::make_shared<TaskRemoteDatasource>(*h.service))),
                 requestTicketRepositoryProvider.overrideWithValue(
                     std::make_shared<RequestTicketRepositoryImpl>(
                         std::make_shared<RequestTicketRemoteDatasource>(*h.service))),
                 recordCommentRepositoryProvider.overrideWithValue(
                     std::make_shared<RecordCommentRepositoryImpl>(
                         std::make_shared<RecordCommentRemoteDatasource>(*h.service))),
                 clientInvitationRepositoryProvider.overrideWithValue(
                     std::static_pointer_cast<ClientInvitationRepository>(
                         std::make_shared<ClientInvitationRepositoryImpl>(
                             std::make_shared<ClientInvitationRemoteDatasource>(*h.service)))),
                 ticketTemplateRepositoryProvider.overrideWithValue(
                     std::static_pointer_cast<TicketTemplateRepository>(
                         std::make_shared<TicketTemplateRepositoryImpl>(
                             std::make_shared<TicketTemplateRemoteDatasource>(*h.service)))),
                 aiMentionRemoteDatasourceProvider.overrideWithValue(
                     std::make_shared<AiMentionRemoteDatasource>(*h.service)),
                 reverbServiceProvider.overrideWithValue(nullptr),
                 companySelectMembersProvider.overrideWith(
                     [] { return std::make_unique<PagesRoster>(); }),
                 sessionProvider.overrideWith([] { return std::make_unique<PagesSession>(); }),
                 currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; })},
                &h.time) {
    pagesVendor = true;
    // Without transitions, pages and sheets need no animation time before a test can find them.
    Navigator::setAnimationsEnabled(false);
    // The toast service and clock are members of this screen, held by raw pointer in process-wide
    // state; the destructor must clear them before the members go.
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    // Toasts are held back as repeats across the process: each screen starts later.
    static int minutes = 0;
    // The counter outlives the screens: the first one starts at 09:01 UTC, the second at 09:02.
    h.time.setNow(
        QDateTime(QDate(2026, 12, 2), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 800);
    home = new QWidget;
    navigator->setHome(home);
    navigator->show();
    // Code that opens pages through the global key now reaches this navigator, and the newest
    // screen wins when two are alive.
    navigatorKey.attach(navigator.get());
}

// The navigator goes first, while container, harness and toast service still exist for its widgets
// to use as they close. Left to member destruction alone, the hooks would outlast what they point
// to.
PagesScreen::~PagesScreen() {
    navigatorKey.attach(nullptr);
    navigator.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

// Returns a new set on each call, so a test can remove slugs from its copy.
QSet<QString> PagesScreen::allSlugs() {
    return {QStringLiteral("view_task"),
            QStringLiteral("create_task"),
            QStringLiteral("view_work_request"),
            QStringLiteral("manage_expense_approver"),
            QStringLiteral("manage_work_request_template"),
            QStringLiteral("view_work_request_template"),
            QStringLiteral("invite_work_request_client")};
}

void PagesScreen::setPermissions(QSet<QString> slugs) {
    // The new set must be stored before the invalidation, since the recomputed provider reads this
    // member.
    permissions = std::move(slugs);
    container.invalidate(currentPermissionsProvider);
    idle();
}

void PagesScreen::setVendor(bool vendor) {
    // The cast holds because the container overrides sessionProvider with a PagesSession.
    static_cast<PagesSession&>(container.read(sessionProvider)).setVendor(vendor);
    idle();
}

void PagesScreen::resize(int width) {
    navigator->resize(width, 800);
    idle();
}

bool PagesScreen::settle(const std::function<bool()>& done) {
    // The result tells whether the condition was met in time. The idle that follows runs in both
    // cases and may move the state on.
    const bool reached = spinUntil(done);
    idle();
    return reached;
}

void PagesScreen::idle() {
    // A condition that is never true makes the event loop run for the whole limit. Advancing by 0
    // then fires timers due at the present virtual time without moving the clock, and the second
    // spin handles what those timers set off.
    spinUntil([] { return false; }, 20);
    h.time.advance(0);
    spinUntil([] { return false; }, 10);
}
