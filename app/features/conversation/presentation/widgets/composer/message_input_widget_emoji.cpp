// The emoji button and its popup.
#include "features/conversation/presentation/offered/message_input_widget.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kEmojiStickerPopupWidth = 320;
constexpr int kEmojiStickerPopupHeight = 380;
} // namespace

void MessageInputWidget::toggleEmojiPicker() {
    showEmojiPicker_ = !showEmojiPicker_;
    if (showEmojiPicker_ && !emojiPicker_) {
        // Outside the composer's own language scope: the popup speaks the app's language.
        emojiPicker_ = new EmojiStickerPopup(
            container_, [this](const QString& emoji) { insertEmoji(emoji); },
            [this](const Sticker& sticker) {
                QCoro::Task<void> attaching = attachSticker(sticker.assetPath, sticker.id);
                Q_UNUSED(attaching);
            },
            QSize(kEmojiStickerPopupWidth, kEmojiStickerPopupHeight),
            params_.attachmentPolicy.allowImages, this);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, emojiPicker_, 0, Qt::AlignLeft);
        emojiPicker_->installEventFilter(this);
    }
    QWidget* focused = QApplication::focusWidget();
    if (!showEmojiPicker_ && emojiPicker_ && focused && emojiPicker_->isAncestorOf(focused)) {
        // Closed from inside: the keyboard goes back to the button that opened it.
        emojiButton_->setFocus(Qt::OtherFocusReason);
    }
    if (emojiPicker_) {
        emojiPicker_->setVisible(showEmojiPicker_);
    }
    if (showEmojiPicker_) {
        // Neither editor keeps a visible caret while the popup is open: the keyboard goes to
        // the popup's search, where Escape closes it again.
        static_cast<EmojiStickerPopup*>(emojiPicker_)
            ->searchField()
            ->setFocus(Qt::OtherFocusReason);
    }
}

bool MessageInputWidget::closesEmojiPicker(QObject* watched, QEvent* event) {
    if (watched != emojiPicker_ || !showEmojiPicker_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    toggleEmojiPicker();
    return true;
}
