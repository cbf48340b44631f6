/*
 * Holds the filter selection and mirrors it to the preferences as JSON. build() reads it back
 * through decode(), while toggle() and clear() both end in store(), which changes the state first
 * and then saves.
 */
#include "features/notification/presentation/providers/notification_filter_notifier.h"

#include "core/logging/dev_log.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonArray>
#include <QJsonDocument>

NotificationFilterNotifier::NotificationFilterNotifier(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

QStringList NotificationFilterNotifier::decode(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) {
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isArray()) {
        return {};
    }
    QStringList selection;
    for (const QJsonValue& element : document.array()) {
        // One element that is no text spoils the list: the stored value is not ours.
        if (!element.isString()) {
            return {};
        }
        // Duplicates are dropped and the first position kept: ["a","b","a"] gives a, b.
        if (!selection.contains(element.toString())) {
            selection.append(element.toString());
        }
    }
    return selection;
}

QStringList NotificationFilterNotifier::build(Ref&) {
    // Without loaded preferences the filter starts empty, which means every kind.
    if (!prefs_ || !prefs_->isLoaded()) {
        return {};
    }
    return decode(prefs_->getString(QString::fromLatin1(prefKey)));
}

void NotificationFilterNotifier::toggle(const QString& key, const QStringList& allKeys) {
    QStringList next;
    // With keys a, b, c and no filter, toggling b gives a, c. Toggling b again gives a, c, b,
    // which holds every key and so is stored as empty.
    if (state().isEmpty()) {
        next = allKeys;
        next.removeAll(key);
    } else {
        next = state();
        if (next.contains(key)) {
            next.removeAll(key);
        } else {
            next.append(key);
        }
    }
    // An empty `allKeys` would count as fully held and wipe any selection, so the check is skipped
    // then.
    if (!allKeys.isEmpty()) {
        bool holdsEvery = true;
        for (const QString& any : allKeys) {
            if (!next.contains(any)) {
                holdsEvery = false;
                break;
            }
        }
        if (holdsEvery) {
            next.clear();
        }
    }
    store(std::move(next));
}

void NotificationFilterNotifier::clear() {
    store({});
}

void NotificationFilterNotifier::store(QStringList selection) {
    // Set before the check below, so the filter works for this session even when it cannot be
    // saved.
    setState(selection);
    if (!prefs_ || !prefs_->isLoaded()) {
        devLogAs<NotificationFilterNotifier>(
            QStringLiteral("preferences not loaded; the filter is not stored"));
        return;
    }
    // Not awaited: the selection is already in effect, the file catches up.
    QCoro::Task<bool> saving = prefs_->saveString(
        QString::fromLatin1(prefKey), compactJsonText(QJsonArray::fromStringList(selection)));
    Q_UNUSED(saving);
}

const NotifierProvider<NotificationFilterNotifier> notificationFilterProvider(
    [] { return std::make_unique<NotificationFilterNotifier>(SharedPrefUtils::instance()); },
    {.name = "notificationFilter"});
