/*
 * Lays out a single message as a header row, a bubble and a time label, all built once in the
 * constructor. Later changes touch only tooltips, accessible names and the time line, which
 * retranslate() writes at the end of construction and again on a language change. Jumping has two
 * triggers, the header button and a left click on the bubble caught by eventFilter(), and both
 * call the same stored callback. Unpinning is only passed on: the widget does not remove itself,
 * so its creator has to delete or replace it.
 */
#include "features/conversation/presentation/chat/sheets/pinned_message_item.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"
#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The QRgb constructor of QColor ignores the alpha byte, so the colour is opaque whatever the
// first two digits say.
const QColor kPinnedItemMuted(0xFF979DD6);

// Renders the icon with the parent's pixel ratio at the time of the call, so the parent must not
// be null. The padding widens the area that takes a click beyond the 18 px picture.
QToolButton* pinnedItemIconButton(const QString& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(SvgPixmap::render(icon, QSize(18, 18), parent->devicePixelRatioF())));
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 6px; border: none; }"));
    return button;
}

// A single audio attachment is enough, and then the text is left out even if images or files come
// with it. No attachments gives false.
bool hasAudio(const ChatMessage& message) {
    for (const Attachment& attachment : message.attachments) {
        if (attachment.type == AttachmentType::audio) {
            return true;
        }
    }
    return false;
}

} // namespace

// The message and the jump callback are moved into members first, so the body must read message_
// and onJump_; the parameters are left moved-from. Either callback may be empty.
PinnedMessageItem::PinnedMessageItem(ProviderContainer& container, QString slug,
                                     ChatMessage message, bool allowCopy,
                                     std::function<void()> onJump, std::function<void()> onUnpin,
                                     QWidget* parent)
    : QWidget(parent), message_(std::move(message)), onJump_(std::move(onJump)) {
    setObjectName(QStringLiteral("pinnedMessageItem"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    auto* avatar = new CommonCachedAvatar(container, message_.senderAvatar.value_or(QString()), 16,
                                          message_.senderName, this);
    avatar->setBackgroundColor(senderAvatarColor(message_.senderName));
    header->addWidget(avatar);
    header->addSpacing(10);
    auto* name = new QLabel(this);
    QFont nameFont = name->font();
    nameFont.setPixelSize(AppTextScale::scaled(15));
    name->setFont(nameFont);
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText, kPinnedItemMuted);
    name->setPalette(namePalette);
    name->setText(message_.senderName);
    // With no minimum and an Ignored policy a long name does not widen the row; it takes just the
    // space left beside the avatar and the two buttons.
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(name, 1);
    header->addSpacing(8);
    jump_ = pinnedItemIconButton(QStringLiteral("assets/svgs/redirect_message_icon.svg"), this);
    jump_->setObjectName(QStringLiteral("pinnedJumpButton"));
    header->addWidget(jump_);
    header->addSpacing(4);
    unpin_ = pinnedItemIconButton(QStringLiteral("assets/svgs/pin_chat_icon.svg"), this);
    unpin_->setObjectName(QStringLiteral("pinnedUnpinButton"));
    header->addWidget(unpin_);
    column->addLayout(header);
    connect(jump_, &QToolButton::clicked, this, [this] {
        if (onJump_) {
            onJump_();
        }
    });
    connect(unpin_, &QToolButton::clicked, this, [onUnpin = std::move(onUnpin)] {
        if (onUnpin) {
            onUnpin();
        }
    });

    bubble_ = new QWidget(this);
    bubble_->setObjectName(QStringLiteral("pinnedMessageBubble"));
    bubble_->setAttribute(Qt::WA_StyledBackground, true);
    bubble_->setCursor(Qt::PointingHandCursor);
    // The selector names the bubble, so the background and corners do not spread to the widgets
    // inside it. HexArgb keeps the alpha of the theme colour.
    bubble_->setStyleSheet(
        QStringLiteral("#pinnedMessageBubble { background: %1; border-top-left-radius: 16px; "
                       "border-top-right-radius: 16px; border-bottom-right-radius: 16px; "
                       "border-bottom-left-radius: 0px; }")
            .arg(theme.colorScheme.surfaceContainerHigh().name(QColor::HexArgb)));
    bubble_->installEventFilter(this);
    auto* inside = new QVBoxLayout(bubble_);
    inside->setContentsMargins(16, 8, 16, 8);
    inside->setSpacing(8);
    const std::optional<QString> slugOrNone =
        slug.isEmpty() ? std::nullopt : std::optional<QString>(slug);
    if (!message_.content.isEmpty() && !hasAudio(message_)) {
        DeltaContentOptions options;
        options.content = message_.content;
        options.messageId = message_.id;
        QTextCharFormat style;
        // With ProportionalHeight the 150 is a percentage, that is one and a half times the normal
        // line.
        style.setProperty(QTextFormat::FontPixelSize, 14);
        style.setProperty(QTextFormat::LineHeight, 150.0);
        style.setProperty(QTextFormat::LineHeightType, QTextBlockFormat::ProportionalHeight);
        style.setForeground(theme.colorScheme.onSurface);
        options.style = style;
        MentionProfiles profiles;
        for (const MessageMention& mention : message_.mentions) {
            profiles.insert(mention.userId, mention.profile);
        }
        options.mentionProfiles = profiles;
        options.selectable = allowCopy;
        text_ = new DeltaContent(&container, options, bubble_);
        inside->addWidget(text_);
    }
    if (!message_.attachments.isEmpty()) {
        // Gathered before any view is made, so every image gets the full gallery, later ones
        // included. For image A, file B, image C both image views receive A and C, while the views
        // still appear as A, B, C.
        QList<Attachment> images;
        for (const Attachment& attachment : message_.attachments) {
            if (attachment.type == AttachmentType::image) {
                images << attachment;
            }
        }
        for (const Attachment& attachment : message_.attachments) {
            QWidget* view = nullptr;
            if (attachment.type == AttachmentType::image) {
                ImageMessageWidget::Inputs inputs;
                inputs.attachment = attachment;
                inputs.isOwn = message_.isMe;
                inputs.slug = slugOrNone;
                inputs.gallery = images;
                view = new ImageMessageWidget(container, std::move(inputs), bubble_);
            } else if (attachment.type == AttachmentType::audio) {
                view = new AudioAttachmentWidget(container, attachment, message_.isMe, slugOrNone,
                                                 bubble_);
            } else {
                // No conversation id: signing from the pinned list writes nothing back.
                FileMessageWidget::Inputs inputs;
                inputs.attachment = attachment;
                inputs.isOwn = message_.isMe;
                inputs.message = message_;
                inputs.slug = slugOrNone;
                view = new FileMessageWidget(container, std::move(inputs), bubble_);
            }
            // One view per attachment in message order, so an index here matches the index in
            // message_.attachments.
            attachments_ << view;
            inside->addWidget(view, 0, Qt::AlignLeft);
        }
    } else if (message_.messageType == MessageType::image ||
               message_.messageType == MessageType::file ||
               message_.messageType == MessageType::audio) {
        // The type promises media but the list is empty. hasAudio() looks at the attachments and
        // not at the type, so an audio message without its attachment can show its text above this
        // placeholder.
        placeholder_ = new MissingAttachmentPlaceholder(container, message_, true, true, bubble_);
        inside->addWidget(placeholder_, 0, Qt::AlignLeft);
    }
    column->addWidget(bubble_);

    time_ = new QLabel(this);
    applyTextStyle(time_, appTextTheme(time_).micro);
    QPalette timePalette = time_->palette();
    timePalette.setColor(QPalette::WindowText, kPinnedItemMuted);
    time_->setPalette(timePalette);
    column->addWidget(time_, 0, Qt::AlignRight);
    // Must come last: it writes to both buttons and the time label without checking them for null.
    retranslate();
}

QString PinnedMessageItem::timeText() const {
    return time_->text();
}

// Builds the time line from message_ each time instead of extending the label, so repeated calls
// do not pile up the edited mark. An edited message reads as the local time, two spaces, then the
// mark.
void PinnedMessageItem::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    jump_->setToolTip(texts.conversationTexts().pinned_jump_to_message());
    jump_->setAccessibleName(texts.conversationTexts().pinned_jump_to_message());
    unpin_->setToolTip(texts.conversationTexts().unpin());
    unpin_->setAccessibleName(texts.conversationTexts().unpin());
    QString time = UtilDateTimeParser::formatDateWithAmPm(message_.createdAt.toLocalTime());
    if (message_.wasEdited) {
        time += QStringLiteral("  ") + texts.conversationTexts().bubble_edited();
    }
    time_->setText(time);
}

bool PinnedMessageItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bubble_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt keeps sending mouse events to the widget that was pressed, so a release can arrive
        // with a position outside the bubble; the rect check makes dragging off a way to cancel.
        // Without a callback the event goes on to the base class.
        if (mouse->button() == Qt::LeftButton &&
            bubble_->rect().contains(mouse->position().toPoint()) && onJump_) {
            onJump_();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PinnedMessageItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
