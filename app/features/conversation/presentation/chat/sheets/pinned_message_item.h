#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class DeltaContent;
class MissingAttachmentPlaceholder;
class ProviderContainer;
class QToolButton;

// One pinned message of the side sheet: the sender with "Jump to message" and "Unpin",
// then a bubble with the text (not for voice messages), the attachments or the
// missing-attachment placeholder, and the time with "Edited". A tap on the bubble jumps.
class PinnedMessageItem : public QWidget {
    Q_OBJECT
public:
    PinnedMessageItem(ProviderContainer& container, QString slug, ChatMessage message,
                      bool allowCopy, std::function<void()> onJump, std::function<void()> onUnpin,
                      QWidget* parent = nullptr);

    const ChatMessage& message() const { return message_; }
    // The text, when it is shown.
    DeltaContent* text() const { return text_; }
    const QList<QWidget*>& attachmentViews() const { return attachments_; }
    MissingAttachmentPlaceholder* placeholder() const { return placeholder_; }
    QToolButton* jumpButton() const { return jump_; }
    QToolButton* unpinButton() const { return unpin_; }
    QWidget* bubble() const { return bubble_; }
    QString timeText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ChatMessage message_;
    std::function<void()> onJump_;
    QWidget* bubble_ = nullptr;
    DeltaContent* text_ = nullptr;
    QList<QWidget*> attachments_;
    MissingAttachmentPlaceholder* placeholder_ = nullptr;
    QToolButton* jump_ = nullptr;
    QToolButton* unpin_ = nullptr;
    class QLabel* time_ = nullptr;
};
