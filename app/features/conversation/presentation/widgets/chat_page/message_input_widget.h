#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
struct MessageInputSend;
class QPlainTextEdit;
class QPushButton;

// The page's composer: a multi-line field with a send button. Enter sends, Shift+Enter
// breaks the line. While it holds an edit it publishes whether the text changed
// (editDirtyProvider) and its save (messageEditSaveProvider).
class MessageInputWidget : public QWidget {
    Q_OBJECT
public:
    using SendCallback = std::function<void(MessageInputSend send)>;

    MessageInputWidget(ProviderContainer& container, QString slug, SendCallback onSend,
                       QWidget* parent = nullptr);
    ~MessageInputWidget() override;

    void loadContentForEdit(const ChatMessage& message);
    void clearInputsForEdit();
    // Attachments come with the full composer; until then the files are refused.
    void handleDroppedFiles(const QList<QUrl>& files);

    QString text() const;
    void setText(const QString& text);
    bool isEditing() const { return editing_.has_value(); }
    QPlainTextEdit* field() const { return field_; }
    QPushButton* sendButton() const { return sendButton_; }
    // Sends what the field holds (nothing when it is blank).
    void send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void publishEditState();
    void resetEditState();

    ProviderContainer& container_;
    QString slug_;
    SendCallback onSend_;
    QPlainTextEdit* field_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    std::optional<QString> editing_;
    QString editOriginal_;
};
