#pragma once

#include "features/ask/domain/entities/typing_indicator.h"
#include "features/ask/presentation/providers/message_list.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RichTextController;
struct AiProvider;
struct InputAttachmentPolicy;
struct UploadedFile;

namespace ask {

class AskMessageList;
class AskPageResources;
class AskThinkingRow;
class LlmErrorBanner;
struct LlmMessageState;

// What a personal chat may attach: nothing before the chat has a session (its first answer
// names one) or when the provider takes no files; otherwise documents, and images with vision.
InputAttachmentPolicy llmAttachmentPolicyFor(bool hasSession,
                                             const std::optional<AiProvider>& provider);

// The personal AI chat of one provider: the error banner, the messages (or the greeting),
// the thinking row and the composer with the model picker. Without a configuration for the
// provider it shows the empty chat state.
class LlmChatView : public QWidget {
    Q_OBJECT
public:
    enum class Body { emptyChat, loading, greetingWithComposer, greeting, messages };

    LlmChatView(ProviderContainer& container, AskPageResources& resources, QString providerKey,
                RichTextController* richText, QWidget* parent = nullptr);
    ~LlmChatView() override;

    const QString& providerKey() const { return providerKey_; }
    const std::optional<QString>& configId() const { return configId_; }
    Body body() const { return body_; }
    AskMessageList* messageList() const;
    LlmErrorBanner* errorBanner() const { return banner_; }
    AskThinkingRow* thinkingRow() const;
    QWidget* composer() const { return composer_; }
    // The policy the composer was built with.
    const InputAttachmentPolicy& attachmentPolicy() const { return *policy_; }

    // As the composer's send does.
    void sendLlmMessage(const QString& text, const QList<UploadedFile>& previews,
                        const QStringList& uploadIds);
    // The banner's "Retry": opens the session that failed to load again.
    void retryLoad();
    // After the next frame the list jumps to its newest message (a session was opened).
    void jumpToNewest();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shown {
        std::optional<QString> error;
        bool hasLoadedOnce = true;
        bool isLoading = false;
        MessageList messages;
        QList<TypingIndicator> typingIndicators;
        bool isSending = false;
        bool hasSession = false;
        std::optional<QString> streamingMessageId;
        bool operator==(const Shown&) const = default;
    };
    static Shown select(const LlmMessageState& state);
    void apply(const Shown& shown);
    Body bodyFor(const Shown& shown) const;
    QWidget* buildComposer();
    void updateComposerBusy();
    std::optional<AiProvider> providerEntry() const;

    ProviderContainer& container_;
    AskPageResources& resources_;
    QString providerKey_;
    RichTextController* richText_;
    std::optional<QString> configId_;
    bool mobile_ = false;
    QVBoxLayout* column_ = nullptr;
    Body body_ = Body::emptyChat;
    std::optional<Shown> shown_;
    std::unique_ptr<InputAttachmentPolicy> policy_;
    QPointer<LlmErrorBanner> banner_;
    QPointer<QWidget> bodyWidget_;
    QPointer<AskMessageList> list_;
    QPointer<AskThinkingRow> thinking_;
    std::optional<QString> thinkingMessage_;
    QPointer<QWidget> composer_;
    QPointer<QWidget> footComposer_;
};

// The personal chat's error strip: the warning icon, the error (through the server error
// table), "Retry" and "Dismiss".
class LlmErrorBanner : public QWidget {
    Q_OBJECT
public:
    LlmErrorBanner(const QString& error, std::function<void()> onRetry,
                   std::function<void()> onDismiss, QWidget* parent = nullptr);

    QString text() const;
    QWidget* retryButton() const { return retry_; }
    QWidget* dismissButton() const { return dismiss_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QWidget* retry_ = nullptr;
    QWidget* dismiss_ = nullptr;
};

} // namespace ask
