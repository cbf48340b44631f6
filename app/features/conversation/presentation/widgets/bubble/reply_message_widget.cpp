#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/text/mention_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kReplyBrandBlue = 0xFF1D2AA6;
constexpr QRgb kReplyLightBlue = 0xFF8E9BFF;
constexpr QRgb kReplyLavender = 0xFFE6E4FA;

// The 40 x 40 rounded box behind a glyph.
class ReplyGlyphBox : public QWidget {
public:
    explicit ReplyGlyphBox(QWidget* parent) : QWidget(parent) {
        setFixedSize(ReplyQuoteMedia::kSize, ReplyQuoteMedia::kSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, ThemeController::themeOf(this).colorScheme.surfaceContainer());
    }
};

} // namespace

std::optional<Attachment> replyQuoteAttachment(const QList<Attachment>& attachments) {
    if (attachments.isEmpty()) {
        return std::nullopt;
    }
    return attachments.first();
}

QHash<QString, QString> replyQuoteMentionProfiles(const QList<MessageMention>& mentions) {
    QHash<QString, QString> profiles;
    for (const MessageMention& mention : mentions) {
        if (mention.profile) {
            profiles.insert(mention.userId, *mention.profile);
        }
    }
    return profiles;
}

bool ReplyQuoteBody::showsText(const QString& text) {
    return !text.trimmed().isEmpty() &&
           text != ChatReportMessageBubbleContent::voiceMessagePlaceholder();
}

std::optional<QString> ReplyQuoteBody::mediaLabel(const AppLocalizations& texts,
                                                  const std::optional<Attachment>& attachment) {
    if (!attachment) {
        return std::nullopt;
    }
    switch (attachment->type) {
    case AttachmentType::image:
        return texts.reply_quote_image();
    case AttachmentType::audio:
        return texts.reply_quote_voice_message();
    case AttachmentType::file:
    case AttachmentType::video:
    case AttachmentType::unknown:
        break;
    }
    const QString name = attachment->fileName.value_or(QString());
    return name.isEmpty() ? texts.reply_quote_file() : name;
}

ReplyQuoteBody::ReplyQuoteBody(ProviderContainer& container, const QString& text,
                               const std::optional<Attachment>& attachment, int pixelSize,
                               const QColor& color, int maxLines,
                               QHash<QString, QString> mentionProfiles, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("replyQuoteBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::optional<QString> label =
        showsText(text) ? std::nullopt
                        : mediaLabel(AppLocalizations::orEnglish(parent), attachment);
    if (label) {
        label_ = true;
        shown_ = *label;
        auto* plain = new QLabel(this);
        plain->setObjectName(QStringLiteral("replyPreview"));
        QFont font = plain->font();
        font.setPixelSize(pixelSize);
        plain->setFont(font);
        QPalette palette = plain->palette();
        palette.setColor(QPalette::WindowText, color);
        plain->setPalette(palette);
        plain->setWordWrap(maxLines > 1);
        plain->setMaximumHeight(plain->fontMetrics().lineSpacing() * maxLines);
        plain->setText(plain->fontMetrics().elidedText(shown_, Qt::ElideRight, 240 * maxLines));
        plain->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(plain);
        return;
    }
    // Mention tokens read as their names.
    shown_ = stripMentionTokens(messageTextFactsFor(text)->plainText()).simplified();
    DeltaContentOptions options;
    options.content = text;
    options.maxLines = maxLines;
    QTextCharFormat style;
    style.setProperty(QTextFormat::FontPixelSize, pixelSize);
    style.setForeground(color);
    options.style = style;
    MentionProfiles profiles;
    for (auto it = mentionProfiles.cbegin(); it != mentionProfiles.cend(); ++it) {
        profiles.insert(it.key(), it.value());
    }
    options.mentionProfiles = profiles;
    options.chipsInPreview = true;
    options.chipVerticalPadding = 0.0;
    options.reuseRendering = true;
    auto* content = new DeltaContent(&container, options, this);
    content->setObjectName(QStringLiteral("replyPreview"));
    content->setAccessibleName(shown_);
    // A tap anywhere on the quote jumps to it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(content);
}

ReplyQuoteMedia::ReplyQuoteMedia(ProviderContainer& container, const Attachment& attachment,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("replyThumbnail"));
    setFixedSize(kSize, kSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QColor muted = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
    if (attachment.type == AttachmentType::image) {
        const QString url = attachment.fileResizeUrl.value_or(QString()).isEmpty()
                                ? attachment.fileUrl
                                : *attachment.fileResizeUrl;
        auto* image = new CommonCachedImage(container, url, this);
        image->setWidth(kSize);
        image->setHeight(kSize);
        image->setFit(CommonSvgFit::cover);
        image->setBorderRadius(CornerRadii::all(6));
        auto* broken = new ReplyGlyphBox(nullptr);
        auto* brokenLayout = new QHBoxLayout(broken);
        brokenLayout->setContentsMargins(0, 0, 0, 0);
        brokenLayout->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"), 18, 18, muted), 0,
            Qt::AlignCenter);
        image->setErrorWidget(broken);
        image->setFixedSize(kSize, kSize);
        image_ = image;
        layout->addWidget(image);
        return;
    }
    auto* box = new ReplyGlyphBox(this);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (attachment.type == AttachmentType::audio) {
        glyph_ = QStringLiteral("assets/svgs/microphone_icon.svg");
        boxLayout->addWidget(new CommonSvg(glyph_, 20, 20, muted), 0, Qt::AlignCenter);
    } else {
        glyph_ = FileExtensionIconUtil::iconFor(attachment.fileName.value_or(attachment.fileUrl));
        boxLayout->addWidget(new CommonSvg(glyph_, 22, 22), 0, Qt::AlignCenter);
    }
    layout->addWidget(box);
}

ReplyMessageWidget::ReplyMessageWidget(ProviderContainer& container, const QString& senderName,
                                       const QString& text, const QList<Attachment>& attachments,
                                       std::function<void()> onTap,
                                       QHash<QString, QString> mentionProfiles, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("replyMessageWidget"));
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* outer = new QVBoxLayout(this);
    // 6 px of space below the box, which is padded 10 x 8 (after its 3 px border).
    outer->setContentsMargins(3 + 10, 8, 10, 8 + 6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    outer->addLayout(row);
    const std::optional<Attachment> quoted = replyQuoteAttachment(attachments);
    if (quoted) {
        media_ = new ReplyQuoteMedia(container, *quoted, this);
        row->addWidget(media_, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    row->addLayout(column, 1);
    auto* name = new BubbleTextLabel(this);
    name->setObjectName(QStringLiteral("replySender"));
    QFont nameFont = name->font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText,
                         QColor::fromRgba(theme.isDark() ? kReplyLightBlue : kReplyBrandBlue));
    name->setPalette(namePalette);
    name->setText(name->fontMetrics().elidedText(senderName, Qt::ElideRight, 260));
    column->addWidget(name);
    body_ = new ReplyQuoteBody(container, text, quoted, 12, theme.colorScheme.onSurfaceVariant(), 2,
                               std::move(mentionProfiles), this);
    column->addWidget(body_);
}

QString ReplyMessageWidget::previewText() const {
    return body_->shownText();
}

QWidget* ReplyMessageWidget::thumbnail() const {
    if (!media_) {
        return nullptr;
    }
    return media_->image() ? media_->image() : media_;
}

void ReplyMessageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -6);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    QColor fill = QColor::fromRgba(kReplyLavender);
    if (theme.isDark()) {
        fill = theme.colorScheme.surfaceContainerHigh();
    } else {
        fill.setAlphaF(0.5);
    }
    painter.fillPath(path, fill);
    // The 3 px brand border on the left, clipped to the rounded box.
    painter.setClipPath(path);
    painter.fillRect(QRectF(box.left(), box.top(), 3, box.height()),
                     QColor::fromRgba(kReplyBrandBlue));
}

void ReplyMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        event->accept();
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
