#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QStringList>

#include <memory>

class SharedPrefUtils;

// The event kinds the list is narrowed to, in the order they were picked; empty means every
// kind. Kept in the preferences so it survives restarts.
class NotificationFilterNotifier : public Notifier<QStringList> {
public:
    static constexpr char logName[] = "NotificationFilterNotifier";
    // A JSON array of the selected keys; "[]" for every kind.
    static constexpr char prefKey[] = "notification_filter_events";

    explicit NotificationFilterNotifier(std::shared_ptr<SharedPrefUtils> prefs);

    // Ticks or unticks `key`. Unticking one kind of the unfiltered list selects every other
    // kind; a selection that comes to hold every one of `allKeys` becomes the empty one.
    void toggle(const QString& key, const QStringList& allKeys);
    // Every kind again.
    void clear();

    // The stored text read back: a JSON list of texts, else no filter.
    static QStringList decode(const std::optional<QString>& stored);

protected:
    QStringList build(Ref& ref) override;

private:
    void store(QStringList selection);

    std::shared_ptr<SharedPrefUtils> prefs_;
};

extern const NotifierProvider<NotificationFilterNotifier> notificationFilterProvider;
