/*
 * Recent emoji live in one process-wide list that list() fills from the preferences on its first
 * call after the start or a reset(). Later calls answer from memory, so a change made to the store
 * elsewhere is not seen until reset(). add() starts from list(), replaces the list in memory and
 * then starts the write without waiting for it.
 */
#include "common_widget/emoji/emoji_recents.h"

#include "core/logging/dev_log.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

const QString kRecentsKey = QStringLiteral("emoji_recents");

std::optional<QStringList>& recentsMemory() {
    static std::optional<QStringList> memory;
    return memory;
}

SharedPrefUtils* loadedPrefs() {
    const std::shared_ptr<SharedPrefUtils> prefs = SharedPrefUtils::instance();
    return prefs && prefs->isLoaded() ? prefs.get() : nullptr;
}

// Taken by value so that the coroutine's own frame keeps the write alive across the await. add()
// does not await the result, so a false answer and an exception both end here in the log.
QCoro::Task<void> persistRecents(QCoro::Task<bool> write) {
    try {
        const bool stored = co_await write;
        if (!stored) {
            devLogAs<EmojiRecents>(QStringLiteral("could not store the recent emoji"));
        }
    } catch (...) {
        devLogAs<EmojiRecents>(QStringLiteral("could not store the recent emoji"));
    }
}

} // namespace

QStringList EmojiRecents::list() {
    std::optional<QStringList>& memory = recentsMemory();
    if (!memory) {
        memory = QStringList();
        if (SharedPrefUtils* prefs = loadedPrefs()) {
            // Missing or malformed text parses to an empty array, which leaves the list empty.
            const QJsonArray stored =
                QJsonDocument::fromJson(prefs->getString(kRecentsKey).value_or(QString()).toUtf8())
                    .array();
            for (const QJsonValue& value : stored) {
                // Anything but a non-empty text is dropped.
                if (value.isString() && !value.toString().isEmpty() &&
                    memory->size() < kMaxRecents && !memory->contains(value.toString())) {
                    memory->append(value.toString());
                }
            }
        }
    }
    return *memory;
}

void EmojiRecents::add(const QString& emoji) {
    if (emoji.isEmpty()) {
        return;
    }
    QStringList next = list();
    // Removing before prepending keeps the list free of duplicates: adding c to a, b, c gives c,
    // a, b.
    next.removeAll(emoji);
    next.prepend(emoji);
    while (next.size() > kMaxRecents) {
        next.removeLast();
    }
    recentsMemory() = next;
    if (SharedPrefUtils* prefs = loadedPrefs()) {
        QCoro::Task<void> writing = persistRecents(
            prefs->saveString(kRecentsKey, compactJsonText(QJsonArray::fromStringList(next))));
        Q_UNUSED(writing);
    }
}

void EmojiRecents::reset() {
    recentsMemory().reset();
}
