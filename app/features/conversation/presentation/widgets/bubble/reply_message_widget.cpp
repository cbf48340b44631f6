#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "l10n/app_localizations.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/text/mention_parser.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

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

CommonCachedImage* makeReplyQuotePicture(ProviderContainer& container, const QString& url,
                                         const QColor& glyphColor, QWidget* parent) {
    auto* image = new CommonCachedImage(container, url, parent);
    image->setWidth(QuoteLayout::kMediaSize);
    image->setHeight(QuoteLayout::kMediaSize);
    image->setFit(CommonSvgFit::cover);
    image->setBorderRadius(CornerRadii::all(6));
    auto* broken = new ReplyGlyphBox(nullptr);
    auto* brokenLayout = new QHBoxLayout(broken);
    brokenLayout->setContentsMargins(0, 0, 0, 0);
    brokenLayout->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"), 18, 18, glyphColor), 0,
        Qt::AlignCenter);
    image->setErrorWidget(broken);
    image->setFixedSize(QuoteLayout::kMediaSize, QuoteLayout::kMediaSize);
    return image;
}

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

namespace {

// The quoted text with its mentions as chips, as DeltaContent previews them; a child of
// `parent`, passing taps through to it.
QWidget* makeMentionPreview(ProviderContainer& container, const QString& text, const QString& shown,
                            int pixelSize, const QColor& color, int maxLines,
                            const QHash<QString, QString>& mentionProfiles, QWidget* parent) {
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
    content->setAccessibleName(shown);
    // A tap anywhere on the quote jumps to it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    return content;
}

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
    preview.widget = makeMentionPreview(container, text, preview.shown, pixelSize, color, maxLines,
                                        mentionProfiles, parent);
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
        image_ =
            makeReplyQuotePicture(container, QuoteLayout::pictureUrlOf(attachment), muted, this);
        layout->addWidget(image_);
        return;
    }
    // The glyph sits on the box paintEvent draws.
    glyph_ = QuoteLayout::glyphFor(attachment);
    if (attachment.type == AttachmentType::audio) {
        layout->addWidget(new CommonSvg(glyph_, 20, 20, muted), 0, Qt::AlignCenter);
    } else {
        layout->addWidget(new CommonSvg(glyph_, 22, 22), 0, Qt::AlignCenter);
    }
}

void ReplyQuoteMedia::paintEvent(QPaintEvent*) {
    if (image_) {
        return;
    }
    paintGlyphBox(this);
}
