#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/text/mention_parser.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr QRgb kReplyBrandBlue = 0xFF1D2AA6;
constexpr QRgb kReplyLightBlue = 0xFF8E9BFF;
constexpr QRgb kReplyLavender = 0xFFE6E4FA;

// The 40 x 40 rounded box behind a glyph.
void paintGlyphBox(QWidget* widget) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), 6, 6);
    painter.fillPath(path, ThemeController::themeOf(widget).colorScheme.surfaceContainer());
}

// The box and glyph a picture shows when it fails to load.
class ReplyGlyphBox : public QWidget {
public:
    explicit ReplyGlyphBox(QWidget* parent) : QWidget(parent) {
        setFixedSize(ReplyQuoteMedia::kSize, ReplyQuoteMedia::kSize);
    }

protected:
    void paintEvent(QPaintEvent*) override { paintGlyphBox(this); }
};

} // namespace

// The sender's name where a one-line label stood in the quote's layout: sized, placed and
// drawn as that label (its text's box; left and centred in the room it is given; clipped to
// it), shaped once.
class ReplySenderText final : public QLayoutItem {
public:
    void setText(const QString& text, const QFont& font) {
        text_ = text;
        layout_ = labelTextLayout(text, font);
        const QString& shown = layout_->text();
        const QFontMetricsF metrics(font);
        qreal width = 0;
        qreal height = 0;
        if (shown.isEmpty()) {
            height = metrics.height();
        } else {
            // Lines on whole pixels, the font's leading apart, as QPainter::drawText sets them.
            height = -metrics.leading();
            layout_->beginLayout();
            for (QTextLine line = layout_->createLine(); line.isValid();
                 line = layout_->createLine()) {
                line.setLineWidth(0x01000000);
                height = std::ceil(height + metrics.leading());
                line.setPosition(QPointF(0, height));
                height += line.ascent() + line.descent();
                width = std::max(width, line.naturalTextWidth());
            }
            layout_->endLayout();
        }
        height_ = height;
        size_ = QSize(int(std::ceil(width)), int(std::ceil(height)));
    }
    void setColor(const QColor& color) { color_ = color; }
    const QString& text() const { return text_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSize() const override { return size_; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override { rect_ = rect; }
    QRect geometry() const override { return rect_; }
    bool isEmpty() const override { return false; }

    void draw(QPainter& painter) const {
        if (!layout_ || text_.isEmpty() || !rect_.isValid()) {
            return;
        }
        painter.save();
        painter.setClipRect(rect_, Qt::IntersectClip);
        painter.setPen(color_);
        const qreal top = rect_.top() + (rect_.height() - height_) / 2;
        const bool rightToLeft = text_.isRightToLeft();
        for (int i = 0; i < layout_->lineCount(); ++i) {
            const QTextLine line = layout_->lineAt(i);
            const qreal left =
                rect_.left() + (rightToLeft ? rect_.width() - line.horizontalAdvance() : 0.0);
            line.draw(&painter, QPointF(left, top));
        }
        painter.restore();
    }

private:
    QString text_;
    QColor color_;
    std::unique_ptr<QTextLayout> layout_;
    qreal height_ = 0;
    QSize size_;
    QRect rect_;
};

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
        return texts.conversationTexts().reply_quote_image();
    case AttachmentType::audio:
        return texts.reply_quote_voice_message();
    case AttachmentType::file:
    case AttachmentType::video:
    case AttachmentType::unknown:
        break;
    }
    const QString name = attachment->fileName.value_or(QString());
    return name.isEmpty() ? texts.conversationTexts().reply_quote_file() : name;
}

namespace {

struct QuotePreview {
    QWidget* widget = nullptr;
    QString shown;
    bool label = false;
};

// The quoted text as a preview (mention chips), or the label of the quoted attachment when
// there is no text to show; a child of `parent`, passing taps through to it.
QuotePreview makeQuotePreview(ProviderContainer& container, const QString& text,
                              const std::optional<Attachment>& attachment, int pixelSize,
                              const QColor& color, int maxLines,
                              const QHash<QString, QString>& mentionProfiles, QWidget* parent,
                              const QWidget* localeSource) {
    QuotePreview preview;
    const std::optional<QString> label =
        ReplyQuoteBody::showsText(text)
            ? std::nullopt
            : ReplyQuoteBody::mediaLabel(AppLocalizations::orEnglish(localeSource), attachment);
    if (label) {
        preview.label = true;
        preview.shown = *label;
        auto* plain = new QLabel(parent);
        plain->setObjectName(QStringLiteral("replyPreview"));
        QFont font = plain->font();
        font.setPixelSize(pixelSize);
        plain->setFont(font);
        QPalette palette = plain->palette();
        palette.setColor(QPalette::WindowText, color);
        plain->setPalette(palette);
        plain->setWordWrap(maxLines > 1);
        plain->setMaximumHeight(plain->fontMetrics().lineSpacing() * maxLines);
        plain->setText(
            plain->fontMetrics().elidedText(preview.shown, Qt::ElideRight, 240 * maxLines));
        plain->setAttribute(Qt::WA_TransparentForMouseEvents);
        preview.widget = plain;
        return preview;
    }
    // Mention tokens read as their names.
    preview.shown = stripMentionTokens(messageTextFactsFor(text)->plainText()).simplified();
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
    auto* content = new DeltaContent(&container, options, parent);
    content->setObjectName(QStringLiteral("replyPreview"));
    content->setAccessibleName(preview.shown);
    // A tap anywhere on the quote jumps to it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    preview.widget = content;
    return preview;
}

} // namespace

ReplyQuoteBody::ReplyQuoteBody(ProviderContainer& container, const QString& text,
                               const std::optional<Attachment>& attachment, int pixelSize,
                               const QColor& color, int maxLines,
                               QHash<QString, QString> mentionProfiles, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("replyQuoteBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QuotePreview preview = makeQuotePreview(container, text, attachment, pixelSize, color,
                                                  maxLines, mentionProfiles, this, parent);
    shown_ = preview.shown;
    label_ = preview.label;
    layout->addWidget(preview.widget);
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
    // The glyph sits on the box paintEvent draws.
    if (attachment.type == AttachmentType::audio) {
        glyph_ = QStringLiteral("assets/svgs/microphone_icon.svg");
        layout->addWidget(new CommonSvg(glyph_, 20, 20, muted), 0, Qt::AlignCenter);
    } else {
        glyph_ = FileExtensionIconUtil::iconFor(attachment.fileName.value_or(attachment.fileUrl));
        layout->addWidget(new CommonSvg(glyph_, 22, 22), 0, Qt::AlignCenter);
    }
}

void ReplyQuoteMedia::paintEvent(QPaintEvent*) {
    if (image_) {
        return;
    }
    paintGlyphBox(this);
}

ReplyMessageWidget::ReplyMessageWidget(ProviderContainer& container, const QString& senderName,
                                       const QString& text, const QList<Attachment>& attachments,
                                       std::function<void()> onTap,
                                       QHash<QString, QString> mentionProfiles, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), senderName_(senderName) {
    setObjectName(QStringLiteral("replyMessageWidget"));
    setAccessibleName(senderName);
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
    sender_ = new ReplySenderText;
    sender_->setColor(QColor::fromRgba(theme.isDark() ? kReplyLightBlue : kReplyBrandBlue));
    applyFont();
    column->addItem(sender_);
    const QuotePreview preview =
        makeQuotePreview(container, text, quoted, 12, theme.colorScheme.onSurfaceVariant(), 2,
                         mentionProfiles, this, this);
    preview_ = preview.widget;
    shown_ = preview.shown;
    label_ = preview.label;
    column->addWidget(preview_);
}

ReplyMessageWidget::~ReplyMessageWidget() = default;

void ReplyMessageWidget::applyFont() {
    QFont font = withTextStyle(this->font(), appTextTheme(this).bodySmallSemiBold);
    sender_->setText(QFontMetrics(font).elidedText(senderName_, Qt::ElideRight, 260), font);
}

QString ReplyMessageWidget::senderText() const {
    return sender_->text();
}

QRect ReplyMessageWidget::senderRect() const {
    return sender_->geometry();
}

QWidget* ReplyMessageWidget::thumbnail() const {
    if (!media_) {
        return nullptr;
    }
    return media_->image() ? media_->image() : media_;
}

void ReplyMessageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        applyFont();
        invalidateNestedLayouts(layout());
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void ReplyMessageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -6);
    QColor fill = QColor::fromRgba(kReplyLavender);
    if (theme.isDark()) {
        fill = theme.colorScheme.surfaceContainerHigh();
    } else {
        fill.setAlphaF(0.5);
    }
    // The 3 px brand border on the left, clipped to the rounded box.
    const BubbleLeftBar bar{QColor::fromRgba(kReplyBrandBlue), 3};
    const BubbleCornerRadii corners = BubbleCornerRadii::circular(8, 8, 8, 8);
    // Kept corners spare rasterizing the outline at each paint, and the thread hand-offs Qt
    // makes to blend a see-through outline's many spans.
    if (!corners.fillKept(painter, box, fill, bar)) {
        const QPainterPath path = corners.roundedRect(box);
        painter.fillPath(path, fill);
        painter.setClipPath(path);
        painter.fillRect(QRectF(box.left(), box.top(), bar.width, box.height()), bar.color);
    }
    painter.restore();
    sender_->draw(painter);
}

void ReplyMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        event->accept();
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
