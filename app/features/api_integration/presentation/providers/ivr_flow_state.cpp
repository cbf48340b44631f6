/*
 * Copies, checks and compares the call routing while it is edited. Both copyWith methods start
 * from a copy of the current value and apply the given changes to it, so the original stays as it
 * was. The checks build on filledRoutes, which leaves out blank rows, and canSave joins
 * completeness, unique keys and hasChanges into one answer. Keys and the number are trimmed for
 * the checks, while the stored text keeps its spaces.
 */
#include "features/api_integration/presentation/providers/ivr_flow_state.h"

#include <QHash>

IvrRoute IvrRoute::copyWith(std::optional<QString> keyPress, std::optional<QString> audioId,
                            std::optional<QStringList> memberIds, bool clearAudio) const {
    IvrRoute next = *this;
    if (keyPress) {
        next.keyPress = *keyPress;
    }
    if (audioId) {
        next.audioId = audioId;
    }
    // Has to follow the assignment above, or a given audioId would survive the flag.
    if (clearAudio) {
        next.audioId.reset();
    }
    if (memberIds) {
        next.memberIds = *memberIds;
    }
    return next;
}

// An announcement alone makes a route count as filled though not complete, so canSave refuses
// until it also has a key and a member.
bool IvrRoute::isBlank() const {
    return keyPress.trimmed().isEmpty() && !audioId && memberIds.isEmpty();
}

bool IvrRoute::isComplete() const {
    return !keyPress.trimmed().isEmpty() && !memberIds.isEmpty();
}

size_t qHash(const IvrRoute& route, size_t seed) {
    // has_value is hashed as well because no announcement and an empty one both give QString()
    // here, yet compare unequal.
    return qHashMulti(seed, route.id, route.keyPress, route.audioId.value_or(QString()),
                      route.audioId.has_value(), route.memberIds);
}

IvrFlowState IvrFlowState::copyWith(const Changes& changes) const {
    IvrFlowState next = *this;
    if (changes.callNumberId) {
        next.callNumberId = changes.callNumberId;
    }
    if (changes.didNumber) {
        next.didNumber = *changes.didNumber;
    }
    if (changes.greetingSound) {
        next.greetingSound = changes.greetingSound;
    }
    if (changes.routes) {
        next.routes = *changes.routes;
    }
    if (changes.savedDidNumber) {
        next.savedDidNumber = *changes.savedDidNumber;
    }
    if (changes.savedGreetingSound) {
        next.savedGreetingSound = changes.savedGreetingSound;
    }
    if (changes.savedRoutes) {
        next.savedRoutes = *changes.savedRoutes;
    }
    if (changes.isSaving) {
        next.isSaving = *changes.isSaving;
    }
    if (changes.saveError) {
        next.saveError = changes.saveError;
    }
    if (changes.syncWarning) {
        next.syncWarning = changes.syncWarning;
    }
    if (changes.clearSaveError) {
        next.saveError.reset();
    }
    if (changes.clearSyncWarning) {
        next.syncWarning.reset();
    }
    return next;
}

QList<IvrRoute> IvrFlowState::filledRoutes() const {
    QList<IvrRoute> filled;
    for (const IvrRoute& route : routes) {
        if (!route.isBlank()) {
            filled.append(route);
        }
    }
    return filled;
}

QSet<QString> IvrFlowState::duplicateKeys() const {
    QHash<QString, int> uses;
    for (const IvrRoute& route : filledRoutes()) {
        // The keys "1" and " 1 " count as the same key, and routes still without a key are not
        // duplicates of each other.
        const QString key = route.keyPress.trimmed();
        if (!key.isEmpty()) {
            ++uses[key];
        }
    }
    QSet<QString> duplicates;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (it.value() > 1) {
            duplicates.insert(it.key());
        }
    }
    return duplicates;
}

bool IvrFlowState::isDuplicateKey(const QString& key) const {
    return duplicateKeys().contains(key.trimmed());
}

bool IvrFlowState::hasChanges() const {
    // Routes compare in order and with their ids. A newly added blank route is no change, since
    // filledRoutes drops it.
    return didNumber.trimmed() != savedDidNumber || greetingSound != savedGreetingSound ||
           filledRoutes() != savedRoutes;
}

bool IvrFlowState::canSave() const {
    if (isSaving || didNumber.trimmed().isEmpty() || !greetingSound) {
        return false;
    }
    const QList<IvrRoute> filled = filledRoutes();
    if (filled.isEmpty()) {
        return false;
    }
    for (const IvrRoute& route : filled) {
        if (!route.isComplete()) {
            return false;
        }
    }
    return duplicateKeys().isEmpty() && hasChanges();
}
