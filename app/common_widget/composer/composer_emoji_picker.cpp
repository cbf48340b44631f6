/*
 * Supplies the composer's emoji widget: the installed builder makes it, or a fixed row of buttons
 * when none is installed. The builder lives in one static slot, so install() affects later build()
 * calls and leaves existing widgets as they are.
 */
#include "common_widget/composer/composer_emoji_picker.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

namespace {

// Starts out empty, which build() takes as nothing installed.
ComposerEmojiPicker::Builder& installedEmojiPicker() {
    static ComposerEmojiPicker::Builder builder;
    return builder;
}

QWidget* emojiRowStandIn(const ComposerEmojiPicker::OnPicked& onPicked) {
    static const QStringList emoji = {
        QStringLiteral("😀"),    QStringLiteral("😂"), QStringLiteral("😊"),      QStringLiteral("😍"),
        QStringLiteral("🤔"), QStringLiteral("😢"), QStringLiteral("👍"),      QStringLiteral("👏"),
        QStringLiteral("🙏"),    QStringLiteral("🎉"), QStringLiteral("❤️"), QStringLiteral("🔥"),
    };
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("ComposerEmojiRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(4);
    for (const QString& one : emoji) {
        auto* button = new QToolButton(row);
        button->setText(one);
        button->setAccessibleName(one);
        button->setAutoRaise(true);
        // Captures copies, because the callback reference ends with build() while the buttons live
        // on. With the row as context, the connection goes when the row does.
        QObject::connect(button, &QToolButton::clicked, row, [onPicked, one] {
            if (onPicked) {
                onPicked(one);
            }
        });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

} // namespace

QWidget* ComposerEmojiPicker::build(OnPicked onPicked) {
    if (const Builder& builder = installedEmojiPicker()) {
        return builder(std::move(onPicked));
    }
    return emojiRowStandIn(onPicked);
}

void ComposerEmojiPicker::install(Builder builder) {
    installedEmojiPicker() = std::move(builder);
}
