#pragma once

#include "framework/state/provider_subscription.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ProviderContainer;

namespace ask {

class MessageNotifier;

// What the assistant page owns besides its widgets: the composer's plain and rich text, the
// conversations and personal chats it has shown (each with a stream-error toast), the
// channel of the selected assistant conversation, and the anchor of the desktop clean-up
// menu. The page creates one with itself as parent; destroying it leaves the channel.
class AskPageResources : public QObject {
    Q_OBJECT
public:
    AskPageResources(ProviderContainer& container, QWidget* page);
    ~AskPageResources() override;

    QTextDocument& composerText() { return composerText_; }
    QTextDocument& richText() { return richText_; }
    // Where the page keeps its message list scrolled (pixels from the top).
    int scrollOffset = 0;
    QPointer<QWidget> cleanupMenuAnchor;

    // Listens for stream errors of that conversation (once per slug).
    void showConversation(const QString& slug);
    // Listens for stream errors of that personal chat (once per configuration id).
    void showLlmChat(const QString& configId);
    const QSet<QString>& shownSlugs() const { return shownSlugs_; }
    const QSet<QString>& shownConfigIds() const { return shownConfigIds_; }
    const std::optional<QString>& subscribedSlug() const { return subscribedSlug_; }

    // An error toast for a new, different stream error.
    void toastStreamError(const std::optional<QString>& previous,
                          const std::optional<QString>& next) const;

    // The assistant conversation the page shows: none while a provider is selected, else the
    // selected one, else the one the start-up made.
    std::optional<QString> shownAssistantSlug() const;

private:
    void followShownConversation();
    void switchChannel(const std::optional<QString>& previous, const std::optional<QString>& next);

    ProviderContainer& container_;
    QWidget* page_;
    QTextDocument composerText_;
    QTextDocument richText_;
    QSet<QString> shownSlugs_;
    QSet<QString> shownConfigIds_;
    std::optional<QString> selectedSeen_;
    std::optional<QString> subscribedSlug_;
    bool providerSelected_ = false;
    MessageNotifier* subscribedNotifier_ = nullptr;
    std::vector<ProviderSubscription> subscriptions_;
};

} // namespace ask
