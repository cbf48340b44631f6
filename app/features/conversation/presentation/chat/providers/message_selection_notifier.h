#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QList>
#include <QString>

#include <optional>

// The messages picked for a bulk copy, forward or delete in one conversation.
struct MessageSelectionState {
    bool isActive = false;
    // In the order they were selected.
    QList<QString> ids;
    // A bulk forward or delete is running.
    bool isBusy = false;

    struct Changes {
        std::optional<QList<QString>> ids;
        std::optional<bool> isActive;
        std::optional<bool> isBusy;
    };
    MessageSelectionState copyWith(const Changes& changes) const;
    bool contains(const QString& id) const { return ids.contains(id); }

    friend bool operator==(const MessageSelectionState&, const MessageSelectionState&) = default;
};

class MessageSelectionNotifier : public Notifier<MessageSelectionState> {
public:
    MessageSelectionNotifier() = default;
    explicit MessageSelectionNotifier(const QString&) {}

    void start(const QString& messageId);
    // Removing the last id ends the selection.
    void toggle(const QString& messageId);
    void clear();
    // Only while active.
    void setBusy(bool busy);

protected:
    MessageSelectionState build(Ref&) override { return {}; }
};

// One per conversation slug, gone when the page stops watching it.
extern const NotifierProviderFamily<MessageSelectionNotifier, QString> messageSelectionProvider;
