/*
 * Keeps unsent key-note text in the preferences store, one entry per minute. load, save and clear
 * all build their key with draftKey and reach the store through prefs(), so they agree on the
 * place. Each wraps its work in a try block and logs what is thrown, so a broken store costs the
 * draft but does not disturb the editor.
 */
#include "features/meeting_minute/data/services/meeting_key_note_draft_persistence_service.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "utils/pref_write_log.h"
#include "utils/shared_pref_utils.h"

namespace {

// Call this only from inside a catch block; elsewhere std::current_exception() returns null and
// there is nothing to describe.
void logKeyNoteDraftFailure(const QString& label) {
    devLogAs<MeetingKeyNoteDraftPersistenceService>(label + QStringLiteral(" failed: ") +
                                                    exceptionText(std::current_exception()));
}

} // namespace

MeetingKeyNoteDraftPersistenceService::MeetingKeyNoteDraftPersistenceService(
    std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

SharedPrefUtils& MeetingKeyNoteDraftPersistenceService::prefs() const {
    // The fallback is looked up at each call and not stored, so constructing the service without a
    // store does not touch the shared instance.
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

QString MeetingKeyNoteDraftPersistenceService::draftKey(const QString& minuteId) {
    // Minute "42" gives "meeting_key_note_draft_42". Changing the prefix would leave drafts
    // already stored out of reach.
    return QLatin1String(keyPrefix) + minuteId;
}

std::optional<QString> MeetingKeyNoteDraftPersistenceService::load(const QString& minuteId) const {
    try {
        std::optional<QString> text = prefs().getString(draftKey(minuteId));
        // Saving an empty text therefore reads back as no draft, even though save itself does not
        // remove the entry.
        if (!text || text->isEmpty()) {
            return std::nullopt;
        }
        return text;
    } catch (...) {
        logKeyNoteDraftFailure(QStringLiteral("draft load"));
        return std::nullopt;
    }
}

void MeetingKeyNoteDraftPersistenceService::save(const QString& text, const QString& minuteId) {
    const QString label = QStringLiteral("draft save");
    try {
        // Two failure paths are covered: the write's outcome goes to logPrefWriteFailure, while
        // anything thrown on the way, including by prefs(), lands in the catch below.
        logPrefWriteFailure(prefs().saveString(draftKey(minuteId), text), label,
                            QString::fromLatin1(logName));
    } catch (...) {
        logKeyNoteDraftFailure(label);
    }
}

void MeetingKeyNoteDraftPersistenceService::clear(const QString& minuteId) {
    const QString label = QStringLiteral("draft clear");
    try {
        logPrefWriteFailure(prefs().remove(draftKey(minuteId)), label,
                            QString::fromLatin1(logName));
    } catch (...) {
        logKeyNoteDraftFailure(label);
    }
}
