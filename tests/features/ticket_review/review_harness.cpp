/*
 * Builds the world the review page tests run in: two real repositories over datasources that share
 * one service, a visible navigator window and a recorder that takes the toasts. The constructor
 * installs the navigator and the recorder as global hooks, and the destructor takes them out again
 * while their targets are still alive. The free functions build the ticket JSON, wrap it as a
 * reply and click widgets.
 */
#include "review_harness.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>
#include <QTest>

// Both overrides and the clock pointer come from `h`, so `h` has to stay declared before
// `container`: members are initialised in declaration order, whatever the order written here.
ReviewHarness::ReviewHarness(int width)
    : container({requestTicketRepositoryProvider.overrideWithValue(
                     std::make_shared<RequestTicketRepositoryImpl>(
                         std::make_shared<RequestTicketRemoteDatasource>(*h.service))),
                 ticketTemplateRepositoryProvider.overrideWithValue(
                     std::make_shared<TicketTemplateRepositoryImpl>(
                         std::make_shared<TicketTemplateRemoteDatasource>(*h.service)))},
                &h.time) {
    Navigator::setAnimationsEnabled(false);
    AppToast::setOverlayService(&toasts);
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 900);
    navigator->setHome(new QWidget);
    navigator->show();
    navigatorKey.attach(navigator.get());
    h.backend.onJson("GET", "/work-request-templates/{id}/actor-preview", 200,
                     QJsonObject{{"data", QJsonArray{}}});
}

// Left to themselves the members would go in reverse order, `toasts` before `navigator`. Resetting
// the navigator here destroys its widgets while the container and the recorder still exist, and
// the overlay pointer is cleared before the recorder it points to goes away.
ReviewHarness::~ReviewHarness() {
    navigatorKey.attach(nullptr);
    navigator.reset();
    AppToast::setOverlayService(nullptr);
}

QJsonObject reviewTicket(const QJsonObject& panel, const char* status, const char* kind,
                         const char* verb) {
    QJsonObject first{
        {"id", "ap-1"},
        {"step_no", 1},
        {"name", "Manager"},
        {"approve_options", QJsonArray{"Within budget", "Needs purchase"}},
        {"reject_options", QJsonArray{"Over budget"}},
        {"purchase_request_options", QJsonObject{{"approve", QJsonArray{"Needs purchase"}}}},
        {"fields", QJsonArray{QJsonObject{{"id", "sf-1"},
                                          {"key", "cost_centre"},
                                          {"label", "Cost centre"},
                                          {"type", "text"},
                                          {"is_required", true}}}}};
    // Without a verb both keys are absent rather than null, so step 1 reads as not yet decided.
    if (verb) {
        first.insert("verb", verb);
        first.insert("remark", "Looked at it");
    }
    // The markup in the title is deliberate: a test checks that it is shown as plain text.
    return QJsonObject{
        {"id", "wr-7"},
        {"tracking_code", "SPT-00007"},
        {"title", "Laptop for <b>design</b>"},
        {"status", status},
        {"board_status", "todo"},
        {"kind", kind},
        {"template_id", "tpl-1-2"},
        {"template_name", "Laptop purchase"},
        {"requester_name", "Ko Ko"},
        {"description", "The old one is five years old."},
        {"approvals",
         QJsonArray{first, QJsonObject{{"id", "ap-2"}, {"step_no", 2}, {"name", "Finance"}}}},
        {"fields", QJsonArray{QJsonObject{
                       {"id", "f-1"}, {"key", "model"}, {"label", "Model"}, {"value", "X1"}}}},
        {"attachments", QJsonArray{}},
        {"panel", panel},
        {"history", QJsonArray{}},
        {"status_history", QJsonArray{}}};
}

QJsonObject replyOf(const QJsonObject& ticket) {
    return QJsonObject{{"data", ticket}};
}

void tap(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
