/*
 * Saves the create-task side sheet in two states per look: first opened from a ticket with its
 * form already filled, then opened with no ticket at all. The form's state lives in a provider
 * keyed by the ticket target, so it can be filled before any sheet exists. Both sheets are closed
 * by popping to the first route.
 */
#include "ticket_task_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace {

// A ticket at step 2 with two possible assignees. The form refers to them by id, so `shot-m-2`
// below selects Kyaw Zin.
RequestTicketCreateTaskSheetArgs ticketArgs() {
    return {.assignees = {{.id = QStringLiteral("shot-m-1"), .name = QStringLiteral("Aye Chan")},
                          {.id = QStringLiteral("shot-m-2"), .name = QStringLiteral("Kyaw Zin")}},
            .target = RequestTicketTaskTarget{.stepNo = 2,
                                              .trackingCode = QStringLiteral("TCK-0201"),
                                              .workRequestId = QStringLiteral("shot-wr-1")}};
}

} // namespace

bool saveTicketTaskShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // An empty keyword list, registered before the first sheet opens.
    backend.serveJson("/mentionable-keywords", QJsonObject{{"data", QJsonArray{}}});
    bool ok = true;
    std::vector<QCoro::Task<bool>> sheets;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);

        // The form filled before the sheet opens on it, as after a few minutes of typing.
        const RequestTicketCreateTaskSheetArgs args = ticketArgs();
        // Uses the same target that is passed to the sheet; with another target the sheet would
        // open on a form that was not filled.
        const RequestTicketCreateTaskKey key{.ticket = args.target};
        // Listens from before the form is filled until the end of this look, so its state is in
        // use while no sheet is open yet.
        const ProviderSubscription held =
            container.listen(requestTicketCreateTaskNotifierProvider(key), [] {});
        RequestTicketCreateTaskNotifier& form =
            container.read(requestTicketCreateTaskNotifierProvider(key));
        form.setTitle(QStringLiteral("Set up the new design laptop"));
        form.setPriority(RequestTicketPriority::scheduled);
        form.setDueDate(QDate(2027, 1, 15));
        form.setDueTime(QTime(10, 30));
        form.setAssignee(QStringLiteral("shot-m-2"));
        form.setDescription(QStringLiteral("Install the design suite and move the files over "
                                           "from the old machine."));
        sheets.push_back(showRequestTicketCreateTaskSideSheet(navigator, container, args));
        settleFor(500);
        ok = save(window, QStringLiteral("ticket_create_task_sheet") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);

        // Default arguments bring no assignees and no ticket. The values set above belong to the
        // ticket's key, so nothing is filled in here for this sheet.
        sheets.push_back(showRequestTicketCreateTaskSideSheet(navigator, container, {}));
        settleFor(500);
        ok = save(window, QStringLiteral("ticket_create_task_standalone") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);
    }
    kShotLooks[0].apply(app);
    return ok;
}
