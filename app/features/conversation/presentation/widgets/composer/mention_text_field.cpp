#include "features/conversation/presentation/widgets/composer/mention_text_field.h"

#include "common_widget/images/image_cache.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"

MentionTextField::MentionTextField(MentionTextEditingController* controller,
                                   std::shared_ptr<ImageCache> imageCache, QWidget* parent)
    : QTextEdit(parent), controller_(controller), imageCache_(std::move(imageCache)) {
}

MentionTextField::~MentionTextField() = default;

void MentionTextField::setHintText(const QString& text) {
    setPlaceholderText(text);
}

void MentionTextField::setLineRange(int, int) {
}

void MentionTextField::setRightInset(int) {
}

MentionTextEditingController* MentionTextField::controller() const {
    return controller_;
}
