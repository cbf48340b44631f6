#pragma once

#include "features/conversation/presentation/providers/composer_key.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_subscription.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The unsent texts of the session's composers, by draft key ("<slug>|<scope>"), in the
// order the keys were first stored.
struct ChatDraftMap {
    QStringList keys;
    QHash<QString, QString> texts;

    std::optional<QString> textOf(const QString& key) const {
        const auto it = texts.constFind(key);
        return it == texts.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    bool operator==(const ChatDraftMap&) const = default;
};

// Keeps every composer's unsent text for the session (at most the 20 most recently
// saved) and keeps a composer's pending attachments alive when it closes, so leaving a
// conversation and coming back finds them. Memory only: drafts end with the session.
class ChatDraftNotifier : public Notifier<ChatDraftMap> {
public:
    static constexpr int maxDrafts = 20;

    static QString draftKey(const QString& scope, const QString& slug) {
        return slug + QLatin1Char('|') + scope;
    }

    // Stores the text, or removes the draft when the text is empty.
    void saveText(const QString& scope, const QString& slug, const QString& text);
    std::optional<QString> textFor(const QString& scope, const QString& slug) const;
    // After sending: the desktop composer's draft goes with its retained stores.
    void clearAll(const QString& slug);

    void retainAttachments(const ComposerKey& key);
    void releaseAttachments(const ComposerKey& key);
    // Keeps the composer's voice recorder (and its level strip) alive after the composer
    // goes, so a clip being recorded or uploaded is not lost.
    void retainAudio(const ComposerKey& key);
    void releaseAudio(const ComposerKey& key);

    bool retainsAttachments(const ComposerKey& key) const;
    bool retainsAudio(const ComposerKey& key) const;
    // Oldest first.
    const QStringList& recency() const { return recency_; }

protected:
    ChatDraftMap build(Ref& ref) override;

private:
    void forgetKey(const QString& key);

    QStringList recency_;
    QSet<QString> retainedAttachments_;
    QSet<QString> retainedAudio_;
    // Listeners that do nothing: they keep the composers' stores from being disposed.
    std::vector<ProviderSubscription> holds_;
};

// Lives as long as the container.
extern const NotifierProvider<ChatDraftNotifier> chatDraftProvider;
