#pragma once

#include "features/ask/domain/entities/chat_message.h"
#include "framework/async/time_source.h"

#include <QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AudioGateway;
class CopyActionButton;
class InkIconButton;
class ProviderContainer;
class QBoxLayout;
class QLabel;
class QToolButton;

namespace ask {

// The line under an answer: "Completed" with its check for a finished text, then the time.
class AiMessageFooter : public QWidget {
    Q_OBJECT
public:
    AiMessageFooter(bool completed, const QString& timeText, QWidget* parent = nullptr);
    bool completed() const { return completed_; }
    // What the line reads.
    QString text() const;

private:
    bool completed_;
    QLabel* completedLabel_ = nullptr;
    QLabel* timeLabel_;
};

// One message of the company assistant chat or of a personal AI chat: the user's questions
// on the right, the assistant's answers on the left with its name, avatar and footer.
class AskMessageBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr double narrowBelowPx = 600;

    struct Inputs {
        ChatMessage message;
        std::function<void()> onRetry;
        std::optional<QString> assistantName;
        std::optional<QString> assistantAvatar;
        QString userName;
        std::optional<QString> userAvatar;
        bool streaming = false;
    };
    // How the content is drawn.
    enum class ContentKind { none, streaming, mention, html, markdown, image, voice, file, system };
    using PlayerFactory = std::function<std::unique_ptr<AudioGateway>()>;

    AskMessageBubble(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr,
                     TimeSource* time = nullptr, PlayerFactory playerFactory = {});
    ~AskMessageBubble() override;

    const Inputs& inputs() const { return inputs_; }
    bool isFailedQuestion() const;
    bool isNarrow() const { return narrow_; }
    QFrame* bubbleFrame() const { return frame_; }
    ContentKind contentKind() const { return contentKind_; }
    QWidget* contentWidget() const { return content_; }
    CopyActionButton* copyButton() const { return copy_; }
    InkIconButton* retryButton() const { return retry_; }
    AiMessageFooter* footer() const { return footer_; }
    QWidget* avatar() const { return avatar_; }
    // Content kinds of the attachment rows, in order.
    QList<QWidget*> attachmentWidgets() const { return attachments_; }
    bool playing() const { return playing_; }
    bool hasPlayer() const { return player_ != nullptr; }
    // The name line of an answer.
    QString senderLine() const;

    // An answer being typed out takes its longer text in place, so neither the bubble nor its
    // row is built again on each reveal tick. False when anything else about `message` differs
    // (the caller then builds a new bubble).
    bool takeStreamedText(const ChatMessage& message);
    // The typed-out answer settled (its server id, time and status): the bubble becomes what
    // a new one for `message` would be, keeping the laid-out text, so the last tick does not
    // parse and lay out the whole answer again. False when it cannot (the caller then builds
    // a new bubble).
    bool settleStreamed(const ChatMessage& message);

    void copyMessage();
    // The voice button's tap.
    QCoro::Task<void> toggleVoice();

    // Where a voice message's content may be played from: a local file only inside the
    // app's own data or temporary folders, else an http or https address; none otherwise.
    struct VoiceSource {
        bool isFile = false;
        QString location;
    };
    static std::optional<VoiceSource> voiceSource(const QString& content);
    // Whether an answer's avatar is drawn as an SVG (else a round cached picture).
    static bool avatarIsSvg(const QString& path);
    static void openLink(const QString& href);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    // Drops every child and builds again (the language changed); the player stays.
    void rebuild();
    void applyWidth();
    QWidget* buildAvatar();
    QWidget* buildContent();
    QWidget* buildTextContent(const QString& text);
    // How a finished text is drawn: mentions, HTML or Markdown.
    static ContentKind textContentKind(const QString& text);
    QWidget* buildImageContent();
    QWidget* buildVoiceContent();
    QWidget* buildFileContent();
    QWidget* buildSystemContent();
    void buildAttachments(QBoxLayout* into);
    void setPlaying(bool playing);

    ProviderContainer& container_;
    Inputs inputs_;
    TimeSource* time_;
    PlayerFactory playerFactory_;
    std::unique_ptr<AudioGateway> player_;
    bool playing_ = false;
    bool narrow_ = false;
    ContentKind contentKind_ = ContentKind::none;

    QBoxLayout* row_ = nullptr;
    QFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    CopyActionButton* copy_ = nullptr;
    InkIconButton* retry_ = nullptr;
    AiMessageFooter* footer_ = nullptr;
    QWidget* avatar_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QList<QWidget*> attachments_;
};

} // namespace ask
