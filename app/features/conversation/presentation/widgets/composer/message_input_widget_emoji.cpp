// The emoji button and its popup.
#include "features/conversation/presentation/widgets/composer/message_input_widget.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/emoji/composer_emoji_picker.h"

#include <QApplication>
#include <QVBoxLayout>

void MessageInputWidget::toggleEmojiPicker() {
    showEmojiPicker_ = !showEmojiPicker_;
    if (showEmojiPicker_ && !emojiPicker_) {
        emojiPicker_ =
            new ComposerEmojiPicker([this](const QString& emoji) { insertEmoji(emoji); }, content_);
        column_->addWidget(emojiPicker_);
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
