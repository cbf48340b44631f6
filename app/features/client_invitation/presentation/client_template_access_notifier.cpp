/*
 * Loads one client's template access, lets the user tick templates and saves the result. load
 * joins two answers, the invitation and the list of external templates, into a `baseline` set, as
 * last known from the server, and a `ticked` set that toggle edits. save sends the ticked
 * templates and, on success, moves the baseline to what was sent. Both check the guard after their
 * awaits, since the screen may have closed meanwhile.
 */
#include "features/client_invitation/presentation/client_template_access_notifier.h"

#include "core/logging/dev_log.h"
#include "features/client_invitation/domain/repositories/client_invitation_repository.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"

#include <QMetaObject>

ClientTemplateAccessNotifier::ClientTemplateAccessNotifier(QString invitationId)
    : invitationId_(std::move(invitationId)) {
}

ClientTemplateAccessState ClientTemplateAccessNotifier::build(Ref& ref) {
    // Queued because load reads and replaces state(), which exists only once build has returned.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                QCoro::Task<void> firstLoad = load();
                Q_UNUSED(firstLoad);
            }
        },
        Qt::QueuedConnection);
    return ClientTemplateAccessState{};
}

QCoro::Task<void> ClientTemplateAccessNotifier::load() {
    setState(state().copyWith({.isLoading = true, .error = std::optional<QString>()}));
    const std::shared_ptr<ClientInvitationRepository> invitations =
        ref().read(clientInvitationRepositoryProvider);
    const std::shared_ptr<TicketTemplateRepository> templates =
        ref().read(ticketTemplateRepositoryProvider);
    const LifetimeToken alive = guard();
    // Both requests are on their way before either answer is awaited.
    QCoro::Task<Result<ClientInvitation>> invitationLoad =
        invitations->getInvitation(invitationId_);
    QCoro::Task<Result<QList<TicketTemplate>>> templatesLoad =
        templates->getTemplates(TicketTemplateQuery{.tab = TicketTemplateTab::external});
    // Awaiting one after the other costs no extra time, as both requests are already running. No
    // member is touched between the two awaits, so one guard check after the second is enough.
    const Result<ClientInvitation> invitation = co_await invitationLoad;
    const Result<QList<TicketTemplate>> listed = co_await templatesLoad;
    if (!alive) {
        co_return;
    }
    // Both answers are needed to work out the ticks, so one failure fails the whole load. If both
    // failed, the invitation's message is the one shown.
    if (!invitation.success() || !listed.success()) {
        const QString message =
            invitation.failure() ? invitation.failure()->message : listed.failure()->message;
        setState(state().copyWith({.isLoading = false, .error = std::optional(message)}));
        devLogAs<ClientTemplateAccessNotifier>(QStringLiteral("Load template access failed: ") +
                                               message);
        co_return;
    }
    const ClientInvitation& client = invitation.success()->data;
    const QList<TicketTemplate>& list = listed.success()->data;
    QSet<QString> listedIds;
    for (const TicketTemplate& entry : list) {
        listedIds.insert(entry.id);
    }
    QSet<QString> selection;
    // Access to all is turned into explicit ticks: with three templates listed, all three ids are
    // selected, and a later save sends ids, not an "all" marker.
    if (client.templateAccess == ClientTemplateAccess::all) {
        selection = listedIds;
    } else {
        // Templates no longer offered to clients are dropped, so they are never sent back.
        for (const QString& id : client.templateIds) {
            // With A, B and C listed and A and X stored for the client, only A ends up ticked, and
            // the log below reads 1/3.
            if (listedIds.contains(id)) {
                selection.insert(id);
            }
        }
    }
    // Both sets start out equal, so a fresh load has no pending change.
    setState(state().copyWith(
        {.templates = list, .baseline = selection, .ticked = selection, .isLoading = false}));
    devLogAs<ClientTemplateAccessNotifier>(
        QStringLiteral("Template access loaded: ") + QString::number(selection.size()) +
        QLatin1Char('/') + QString::number(list.size()) + QStringLiteral(" ticked (") +
        client_template_access_api::apiValue(client.templateAccess) + QLatin1Char(')'));
}

void ClientTemplateAccessNotifier::toggle(const QString& templateId) {
    QSet<QString> ticked = state().ticked;
    // QSet::remove returns false when the id was not in the set, which is the case where it has to
    // be added.
    if (!ticked.remove(templateId)) {
        ticked.insert(templateId);
    }
    setState(state().copyWith({.ticked = ticked}));
}

void ClientTemplateAccessNotifier::showPreview(const QString& templateId) {
    setState(state().copyWith({.previewId = std::optional(templateId)}));
}

void ClientTemplateAccessNotifier::closePreview() {
    setState(state().copyWith({.previewId = std::optional<QString>()}));
}

QCoro::Task<bool> ClientTemplateAccessNotifier::save() {
    // isSaving is set before the await below, so a second call during a save returns false without
    // sending anything.
    if (!state().canConfirm() || state().isSaving) {
        co_return false;
    }
    setState(state().copyWith({.isSaving = true, .saveError = std::optional<QString>()}));
    // Ticks can change while the request is out. This copy records what was sent, and it becomes
    // the baseline afterwards in place of the ticks as they are by then.
    const QSet<QString> kept = state().ticked;
    QStringList ids;
    // Walks the list and not the set, because a QSet has no defined order: with A, B, C listed and
    // C and A ticked, the request carries A, C.
    for (const TicketTemplate& entry : state().templates) {
        if (kept.contains(entry.id)) {
            ids.append(entry.id);
        }
    }
    const std::shared_ptr<ClientInvitationRepository> repository =
        ref().read(clientInvitationRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<ClientInvitation>> saving =
        repository->updateTemplateAccess(invitationId_, ids);
    const Result<ClientInvitation> result = co_await saving;
    if (!alive) {
        co_return false;
    }
    // The baseline and ticks stay as they are, so the same change can be saved again.
    if (const Failure* failure = result.failure()) {
        setState(
            state().copyWith({.isSaving = false, .saveError = std::optional(failure->message)}));
        devLogAs<ClientTemplateAccessNotifier>(QStringLiteral("Save template access failed: ") +
                                               failure->message);
        co_return false;
    }
    // Ticks changed during the save stay a pending change against the saved set.
    setState(state().copyWith({.baseline = kept, .isSaving = false}));
    co_return true;
}

void ClientTemplateAccessNotifier::consumeSaveError() {
    // Clears the message once it has been shown, and leaves the state alone when there is none.
    if (state().saveError) {
        setState(state().copyWith({.saveError = std::optional<QString>()}));
    }
}
