#pragma once

#include "features/ask/presentation/providers/message_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QVBoxLayout;
class RichTextController;
struct UploadedFile;

namespace ask {

class AskErrorBanner;
class AskMessageList;
class AskPageResources;
class AskThinkingRow;
class ChatMessage;

// Whether the company assistant conversation `slug` takes pictures: the company's
// conversation list, else the conversation the start-up created. None without a company.
std::optional<bool> askConversationSupportsVision(ProviderContainer& container,
                                                  const QString& slug);

// The company assistant chat of one conversation: the error banner, the greeting while the
// conversation is empty, the messages, the thinking row while the assistant works and the
// composer that asks, stops and retries.
class AskChatView : public QWidget {
    Q_OBJECT
public:
    // What fills the space between the banner and the composer.
    enum class Body { none, loading, greetingWithComposer, greeting, messages, emptyChat };

    // `richText`: the page's document of the expanded composer.
    AskChatView(ProviderContainer& container, AskPageResources& resources, QString slug,
                RichTextController* richText, QWidget* parent = nullptr);
    ~AskChatView() override;

    const QString& slug() const { return slug_; }
    Body body() const { return body_; }
    AskMessageList* messageList() const;
    AskErrorBanner* errorBanner() const;
    AskThinkingRow* thinkingRow() const;
    // The composer shown now (inside the greeting or at the foot), or null.
    QWidget* composer() const { return composer_; }
    bool usesMobileComposer() const { return mobile_; }

    // As the composers' send does.
    void sendMessageWithMedia(const QString& text, const QList<UploadedFile>& previews,
                              const QStringList& uploadIds);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The part of the conversation's state this view shows.
    struct Shown {
        std::optional<QString> error;
        bool hasLoadedOnce = false;
        bool isLoading = false;
        MessageList messages;
        QList<TypingIndicator> typingIndicators;
        bool isSending = false;
        bool operator==(const Shown&) const = default;
    };
    static Shown select(const MessageState& state);

    void apply(const Shown& shown, bool force = false);
    Body bodyFor(const Shown& shown) const;
    QWidget* buildComposer();
    void updateComposerBusy();
    void loadOlderIfDue();
    QCoro::Task<void> retry(const ChatMessage& message);

    ProviderContainer& container_;
    AskPageResources& resources_;
    QString slug_;
    RichTextController* richText_;
    QVBoxLayout* column_ = nullptr;
    QPointer<AskErrorBanner> banner_;
    QPointer<QWidget> bodyWidget_;
    QPointer<AskMessageList> list_;
    QPointer<AskThinkingRow> thinking_;
    QPointer<QWidget> composer_;
    QPointer<QWidget> footComposer_;
    Body body_ = Body::none;
    bool mobile_ = false;
    std::optional<Shown> shown_;
    std::optional<QString> thinkingMessage_;
};

} // namespace ask
