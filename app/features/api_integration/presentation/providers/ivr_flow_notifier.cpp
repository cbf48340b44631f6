/*
 * Loads the first call number with its key routes into an editable state, applies the form's edits
 * and saves the result. The state keeps the edited values next to the last saved ones. Edit
 * methods do nothing until a state is loaded; they take it from loaded(), change a copy and
 * publish that through edit(). save() sends a snapshot, and on success makes that snapshot the new
 * saved baseline without losing edits made in the meantime.
 */
#include "features/api_integration/presentation/providers/ivr_flow_notifier.h"

#include "features/api_integration/domain/repositories/call_number_repository.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"

QCoro::Task<IvrFlowState> IvrFlowNotifier::build(Ref& ref) {
    // Route ids are local to this notifier and restart with each load. Two loaded routes get 0 and
    // 1, and the next addRoute() hands out 2. They identify a route even while its key is empty or
    // being changed.
    nextRouteId_ = 0;
    const std::shared_ptr<CallNumberRepository> repository =
        ref.watch(callNumberRepositoryProvider);
    QCoro::Task<Result<QList<CallNumber>>> request = repository->getCallNumbers();
    const Result<QList<CallNumber>> result = co_await request;
    const QList<CallNumber> numbers = result.valueOrThrow();
    if (numbers.isEmpty()) {
        // No number on the server is a normal case and gives a blank form, not an error.
        co_return IvrFlowState{};
    }
    // Only the first number is edited; the others are neither shown nor changed.
    const CallNumber& number = numbers.first();
    QList<IvrRoute> routes;
    for (const CallNumberRoute& route : number.routes) {
        routes.append(
            IvrRoute{nextRouteId_++, route.digit, route.announcementSound, route.userIds});
    }
    IvrFlowState loadedState;
    loadedState.callNumberId = number.id;
    loadedState.didNumber = number.didNumber;
    loadedState.savedDidNumber = number.didNumber;
    loadedState.greetingSound = number.greetingSound;
    loadedState.savedGreetingSound = number.greetingSound;
    loadedState.routes = routes;
    // Edited and saved values start out equal, so a freshly loaded form shows no changes.
    loadedState.savedRoutes = routes;
    co_return loadedState;
}

const IvrFlowState* IvrFlowNotifier::loaded() const {
    // The pointer leads into the current state, so callers take what they need from it before
    // edit() replaces that state.
    return state().hasError() ? nullptr : state().valueOrNull();
}

void IvrFlowNotifier::edit(IvrFlowState next) {
    setData(std::move(next));
}

void IvrFlowNotifier::editRoute(int id, const std::function<IvrRoute(const IvrRoute&)>& change) {
    const IvrFlowState* current = loaded();
    if (!current) {
        return;
    }
    QList<IvrRoute> routes = current->routes;
    bool found = false;
    for (IvrRoute& route : routes) {
        if (route.id == id) {
            route = change(route);
            found = true;
        }
    }
    // An unknown id, for instance of a route removed in the meantime, publishes nothing.
    if (found) {
        edit(current->copyWith({.routes = routes}));
    }
}

void IvrFlowNotifier::updateDidNumber(const QString& text) {
    if (const IvrFlowState* current = loaded()) {
        edit(current->copyWith({.didNumber = text}));
    }
}

void IvrFlowNotifier::updateGreeting(const std::optional<QString>& name) {
    // An absent name is ignored: a greeting can be exchanged but not taken away, and save()
    // refuses to run without one.
    if (const IvrFlowState* current = loaded(); current && name) {
        edit(current->copyWith({.greetingSound = name}));
    }
}

void IvrFlowNotifier::addRoute() {
    if (const IvrFlowState* current = loaded()) {
        QList<IvrRoute> routes = current->routes;
        // New routes go to the top of the list, with no key, no sound and no members yet.
        routes.prepend(IvrRoute{nextRouteId_++, QString(), std::nullopt, {}});
        edit(current->copyWith({.routes = routes}));
    }
}

void IvrFlowNotifier::removeRoute(int id) {
    if (const IvrFlowState* current = loaded()) {
        QList<IvrRoute> routes = current->routes;
        if (routes.removeIf([id](const IvrRoute& route) { return route.id == id; }) > 0) {
            edit(current->copyWith({.routes = routes}));
        }
    }
}

void IvrFlowNotifier::updateRouteKey(int id, const QString& text) {
    // The text is kept as typed; spaces around the key are trimmed only in the draft that save()
    // builds.
    editRoute(id, [&text](const IvrRoute& route) { return route.copyWith(text); });
}

void IvrFlowNotifier::updateRouteAudio(int id, const std::optional<QString>& name) {
    editRoute(id, [&name](const IvrRoute& route) {
        // In copyWith() an absent sound means "keep", so choosing no sound has to be passed as the
        // clear flag in the fourth argument.
        return route.copyWith(std::nullopt, name, std::nullopt, !name.has_value());
    });
}

void IvrFlowNotifier::updateRouteMembers(int id, const QStringList& userIds) {
    editRoute(id, [&userIds](const IvrRoute& route) {
        return route.copyWith(std::nullopt, std::nullopt, userIds);
    });
}

// Called by CloudPbxNotifier after a sound was deleted on the server, so that no route goes on
// pointing at it. The routes themselves stay, with key and members.
void IvrFlowNotifier::clearAudio(const QString& name) {
    const IvrFlowState* current = loaded();
    if (!current) {
        return;
    }
    QList<IvrRoute> routes = current->routes;
    for (IvrRoute& route : routes) {
        if (route.audioId == name) {
            route = route.copyWith(std::nullopt, std::nullopt, std::nullopt, true);
        }
    }
    edit(current->copyWith({.routes = routes}));
}

void IvrFlowNotifier::clearMessages() {
    if (const IvrFlowState* current = loaded()) {
        edit(current->copyWith({.clearSaveError = true, .clearSyncWarning = true}));
    }
}

QCoro::Task<bool> IvrFlowNotifier::save() {
    const IvrFlowState* current = loaded();
    if (!current || !current->canSave() || !current->greetingSound) {
        co_return false;
    }
    const LifetimeToken alive = guard();
    // A copy, not the pointer: the edit() below replaces the state that current points into, and
    // the snapshot is still needed after the await.
    const IvrFlowState snapshot = *current;
    edit(snapshot.copyWith({.isSaving = true, .clearSaveError = true, .clearSyncWarning = true}));

    const QList<IvrRoute> filled = snapshot.filledRoutes();
    const QString didNumber = snapshot.didNumber.trimmed();
    CallNumberDraft draft{didNumber, snapshot.greetingSound, {}};
    // Only the filled routes are sent; unfinished ones stay in the form.
    for (const IvrRoute& route : filled) {
        draft.routes.append(
            CallNumberRoute{route.keyPress.trimmed(), route.audioId, route.memberIds});
    }
    const std::shared_ptr<CallNumberRepository> repository =
        ref().read(callNumberRepositoryProvider);
    QCoro::Task<Result<CallNumber>> request =
        snapshot.callNumberId ? repository->updateCallNumber(draft, *snapshot.callNumberId)
                              : repository->createCallNumber(draft);
    const Result<CallNumber> result = co_await request;
    if (!alive) {
        co_return false;
    }
    // Edits made while the request ran stay, and count as changes against what was saved.
    const IvrFlowState* now = loaded();
    // If the state is no longer loaded at this point, the snapshot stands in for it, so the
    // outcome can still be published.
    const IvrFlowState base = now ? *now : snapshot;
    if (const Failure* failure = result.failure()) {
        // The saved values stay untouched, so the edits still count as unsaved and can be sent
        // again.
        edit(base.copyWith({.isSaving = false, .saveError = failure->message}));
        co_return false;
    }
    const CallNumber& saved = result.success()->data;
    // The baseline takes the number and routes that were sent, not what the form holds now. If
    // "100" was sent and the user has since typed "200", the saved number is "100" and the edit
    // still counts as a change. A lastError on a successful reply is shown as a warning, not as a
    // failed save.
    IvrFlowState next = base.copyWith({.callNumberId = saved.id,
                                       .savedDidNumber = didNumber,
                                       .savedRoutes = filled,
                                       .isSaving = false,
                                       .syncWarning = saved.lastError});
    // Taken from the snapshot for the same reason: a greeting chosen during the request remains an
    // unsaved change.
    next.savedGreetingSound = snapshot.greetingSound;
    edit(next);
    co_return true;
}
