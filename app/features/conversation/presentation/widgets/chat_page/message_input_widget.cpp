/*
 * Collects typed text, hands it trimmed to the send callback, and mirrors a running edit into two
 * providers of the container. The button, the Enter key and the published save all go through
 * send(). The textChanged handler keeps height, button and dirty flag in step, so it also runs
 * when code sets or clears the text. An edit begins in loadContentForEdit and lasts until
 * clearInputsForEdit or destruction; send() itself does not end it.
 */
#include "features/conversation/presentation/widgets/chat_page/message_input_widget.h"

// The bubble's header (through the actions header) needs the full types behind its inline
// accessors.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/widgets/chat_message_actions.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kComposerMaxLines = 6;
}

MessageInputWidget::MessageInputWidget(ProviderContainer& container, QString slug,
                                       SendCallback onSend, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), onSend_(std::move(onSend)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(8);
    field_ = new QPlainTextEdit(this);
    field_->setTabChangesFocus(true);
    const int lineHeight = field_->fontMetrics().lineSpacing();
    field_->setFixedHeight(lineHeight * 2 + 14);
    // The filter sees the field's key presses before the field does, which is what lets Enter send
    // instead of breaking the line.
    field_->installEventFilter(this);
    sendButton_ = new QPushButton(this);
    // Writes to both the field and the button, so it has to run after both exist.
    retranslate();
    sendButton_->setEnabled(false);
    row->addWidget(field_, 1);
    row->addWidget(sendButton_, 0, Qt::AlignBottom);
    connect(sendButton_, &QPushButton::clicked, this, &MessageInputWidget::send);
    connect(field_, &QPlainTextEdit::textChanged, this, [this, lineHeight] {
        // Blocks are paragraphs, so a long line that merely wraps does not make the field grow.
        // One block still gets two lines of height, five get five, and from six on the height
        // stays put and the text scrolls.
        const int lines = std::clamp(int(field_->document()->blockCount()), 2, kComposerMaxLines);
        field_->setFixedHeight(lineHeight * lines + 14);
        sendButton_->setEnabled(!text().trimmed().isEmpty());
        if (editing_) {
            // Compares the untrimmed text: an added trailing space counts as a change, and typing
            // the original back clears the flag.
            container_.read(editDirtyProvider).set(text() != editOriginal_);
        }
    });
}

void MessageInputWidget::retranslate() {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    field_->setPlaceholderText(l10n.chat_type_a_message());
    field_->setAccessibleName(l10n.chat_type_a_message());
    sendButton_->setText(l10n.chat_send());
}

void MessageInputWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

MessageInputWidget::~MessageInputWidget() {
    // Without this, a composer destroyed in the middle of an edit would leave its dirty flag and
    // save callback in the container. A container that is already disposed is left alone.
    if (editing_ && !container_.isDisposed()) {
        resetEditState();
    }
}

QString MessageInputWidget::text() const {
    return field_->toPlainText();
}

void MessageInputWidget::setText(const QString& text) {
    field_->setPlainText(text);
    field_->moveCursor(QTextCursor::End);
}

void MessageInputWidget::send() {
    const QString body = text().trimmed();
    if (body.isEmpty() || !onSend_) {
        return;
    }
    MessageInputSend message;
    message.text = body;
    message.messageType = MessageType::text;
    // Cleared before the callback runs, so text that the callback puts into the field is not wiped
    // afterwards.
    field_->clear();
    // The callback may end the edit (and so this composer's edit state) or the page.
    const QPointer<MessageInputWidget> self(this);
    onSend_(std::move(message));
    if (self) {
        field_->setFocus();
    }
}

void MessageInputWidget::loadContentForEdit(const ChatMessage& message) {
    // The id and the original are stored before setText, because the textChanged handler it
    // triggers compares the field with them. publishEditState follows, so the edit starts out as
    // not dirty.
    editing_ = message.id;
    editOriginal_ = message.content;
    setText(message.content);
    publishEditState();
    field_->setFocus();
}

void MessageInputWidget::clearInputsForEdit() {
    field_->clear();
    // Outside an edit only the field is emptied and the edit providers stay as they are.
    if (editing_) {
        editing_.reset();
        editOriginal_.clear();
        resetEditState();
    }
}

void MessageInputWidget::publishEditState() {
    container_.read(editDirtyProvider).set(false);
    const QPointer<MessageInputWidget> self(this);
    // The provider can hold this callback longer than the composer lives, so it captures a guarded
    // pointer and does nothing once the widget is gone.
    container_.read(messageEditSaveProvider).set(MessageEditSave([self] {
        if (self) {
            self->send();
        }
    }));
}

void MessageInputWidget::resetEditState() {
    container_.read(editDirtyProvider).set(false);
    container_.read(messageEditSaveProvider).set(std::nullopt);
}

void MessageInputWidget::handleDroppedFiles(const QList<QUrl>& files) {
    if (files.isEmpty()) {
        return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).chat_attachments_not_available());
}

bool MessageInputWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            send();
            // Swallows the key even when send() found nothing to send, so Enter on a blank field
            // adds no empty line.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
