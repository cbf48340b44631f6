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

namespace {

// The one line of a short text, else the widest of the line counts a wrapped label tries (80
// average characters, then half and a quarter of that while it stays short), as the quote has
// always been sized.
int labelWidth(const QFont& font, const QString& text, int flags) {
    const QFontMetrics metrics(font);
    const int tryWidth = metrics.averageCharWidth() * 80;
    QRect box = metrics.boundingRect(QRect(0, 0, tryWidth, 2000), flags, text);
    if (box.height() < 4 * metrics.lineSpacing() && box.width() > tryWidth / 2) {
        box = metrics.boundingRect(QRect(0, 0, tryWidth / 2, 2000), flags, text);
    }
    if (box.height() < 2 * metrics.lineSpacing() && box.width() > tryWidth / 4) {
        box = metrics.boundingRect(QRect(0, 0, tryWidth / 4, 2000), flags, text);
    }
    return box.width();
}

} // namespace

ReplyMessageWidget::ReplyMessageWidget(ProviderContainer& container, const QString& senderName,
                                       const QString& text, const QList<Attachment>& attachments,
                                       std::function<void()> onTap,
                                       QHash<QString, QString> mentionProfiles, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)),
      quoted_(QuotedMessage::of(AppLocalizations::orEnglish(this), senderName, text, attachments)) {
    setObjectName(QStringLiteral("replyMessageWidget"));
    setAccessibleName(quoted_.senderName);
    setAccessibleDescription(quoted_.shownText);
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const MessageRowLook& look = MessageRowLook::of(this);
    if (!quoted_.label) {
        preview_ =
            makeMentionPreview(container, text, quoted_.shownText, look.quote.textFont.pixelSize(),
                               look.quote.text, QuoteLayout::kTextLines, mentionProfiles, this);
    }
    if (quoted_.attachment && quoted_.attachment->type == AttachmentType::image) {
        thumbnail_ = makeReplyQuotePicture(
            container, QuoteLayout::pictureUrlOf(*quoted_.attachment), look.quote.mediaGlyph, this);
        thumbnail_->setObjectName(QStringLiteral("replyThumbnail"));
        thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

ReplyMessageWidget::~ReplyMessageWidget() = default;

const QuoteLayout& ReplyMessageWidget::quoteLayout() const {
    return laidOut(width());
}

const QuoteLayout& ReplyMessageWidget::laidOut(int width) const {
    const MessageRowLook& look = MessageRowLook::of(this);
    for (const QuoteLayout& each : layouts_) {
        // The hosted text may have grown or shrunk since (its rendering arrives later).
        if (!each.size().isNull() && each.width() == width && each.uses(look) &&
            (!preview_ ||
             preview_->heightForWidth(each.textRect().width()) == each.hostedTextHeight())) {
            return each;
        }
    }
    QuoteLayout& slot = layouts_[next_];
    next_ = (next_ + 1) % layouts_.size();
    QWidget* preview = preview_;
    slot = QuoteLayout(quoted_, width, look, [preview](int textWidth) {
        return preview ? preview->heightForWidth(textWidth) : 0;
    });
    return slot;
}

const QuoteLayout& ReplyMessageWidget::probe() const {
    const MessageRowLook& look = MessageRowLook::of(this);
    if (probe_.size().isNull() || !probe_.uses(look)) {
        probe_ = QuoteLayout(quoted_, 0, look);
    }
    return probe_;
}

QSize ReplyMessageWidget::sizeHint() const {
    const MessageRowLook& look = MessageRowLook::of(this);
    const QuoteLayout& probe = this->probe();
    // As wide as the name, or the text on the lines it prefers.
    int column = probe.senderWidth();
    if (preview_) {
        column = std::max(column, preview_->sizeHint().width());
    } else {
        column = std::max(column, labelWidth(look.quote.textFont, probe.labelText(),
                                             Qt::AlignLeft | Qt::TextWordWrap));
    }
    const int width = QuoteLayout::widthAround(column, quoted_.attachment.has_value());
    return {width, heightForWidth(width)};
}

QSize ReplyMessageWidget::minimumSizeHint() const {
    const MessageRowLook& look = MessageRowLook::of(this);
    const QuoteLayout& probe = this->probe();
    // Never narrower than the name; the text wraps down to its widest word.
    int column = probe.senderWidth();
    if (preview_) {
        column = std::max(column, preview_->minimumSizeHint().width());
    } else {
        column =
            std::max(column, QFontMetrics(look.quote.textFont)
                                 .boundingRect(QRect(0, 0, 0, 2000),
                                               Qt::AlignLeft | Qt::TextWordWrap, probe.labelText())
                                 .width());
    }
    const int width = QuoteLayout::widthAround(column, quoted_.attachment.has_value());
    return {width, heightForWidth(width)};
}

int ReplyMessageWidget::heightForWidth(int width) const {
    return laidOut(width).size().height();
}

void ReplyMessageWidget::placeChildren() {
    const QuoteLayout& quote = quoteLayout();
    if (preview_) {
        preview_->setGeometry(quote.textRect());
    }
    if (thumbnail_) {
        thumbnail_->setGeometry(quote.mediaRect());
    }
}

void ReplyMessageWidget::forgetLayouts() {
    layouts_.fill(QuoteLayout());
    probe_ = QuoteLayout();
}

bool ReplyMessageWidget::event(QEvent* event) {
    // A child's size changed: the quoted text's rendering came, or the picture loaded.
    if (event->type() == QEvent::LayoutRequest) {
        forgetLayouts();
        updateGeometry();
        placeChildren();
        update();
        return true;
    }
    return QWidget::event(event);
}

void ReplyMessageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        placeChildren();
        update();
    }
    QWidget::changeEvent(event);
}

void ReplyMessageWidget::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void ReplyMessageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    quoteLayout().paint(painter, QPoint(0, 0));
}

void ReplyMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton &&
        quoteLayout().hitTest(event->pos(), bool(onTap_)) == QuoteLayout::Action::jump) {
        event->accept();
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
