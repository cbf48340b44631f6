// The emoji button and its popup.
#include "features/conversation/presentation/widgets/composer/message_input_widget.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup.h"

#include <QApplication>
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
    }
    if (emojiPicker_) {
        emojiPicker_->setVisible(showEmojiPicker_);
    }
    if (showEmojiPicker_) {
        // Neither editor keeps a visible caret while the popup is open.
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
            focused->clearFocus();
        }
    }
}
