/*
 * Wraps an EmojiPickerView at a fixed height and passes each pick to the callback given at
 * construction, closing nothing. The column count follows the window's size and is worked out at
 * construction, on each resize and on each show.
 */
#include "common_widget/emoji/composer_emoji_picker.h"

#include "common_widget/emoji/emoji_picker_view.h"
#include "utils/layout/screen_size_util.h"

#include <QVBoxLayout>

ComposerEmojiPicker::ComposerEmojiPicker(std::function<void(const QString&)> onEmojiSelected,
                                         QWidget* parent)
    : QWidget(parent), view_(new EmojiPickerView(EmojiPickerLook::composer, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFixedHeight(kHeight);
    view_->setMaxEmojiSize(28);
    connect(view_, &EmojiPickerView::emojiSelected, this,
            [onEmojiSelected = std::move(onEmojiSelected)](const QString& emoji) {
                if (onEmojiSelected) {
                    onEmojiSelected(emoji);
                }
            });
    fitColumns();
}

void ComposerEmojiPicker::fitColumns() {
    // The breakpoint is the window's, not the picker's own width.
    view_->setColumns(ScreenSizeUtil::isDesktopSize(this) ? kDesktopColumns : kColumns);
}

void ComposerEmojiPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

void ComposerEmojiPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The picker may have been built before it was placed in its final window, so the size is read
    // again here even if no resize comes with the show.
    fitColumns();
}
