/*
 * Builds quoted messages in two ways: as ordinary child widgets with a preview and a picture or
 * glyph, and as painted elements that a host widget draws itself. In the painted form a slot item
 * in the host's layout asks for sizes, which come from the text view, the shown name and a small
 * cache of finished layouts. The layout then hands the slot a rectangle, and placing the quote
 * there fills in the rectangles that the elements paint in. When the quoted text or the font
 * changes, the cached layouts have to be dropped before anything is measured again.
 */
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_text_view.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/text/mention_parser.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The 40 x 40 rounded box behind a glyph.
void paintGlyphBox(QWidget* widget) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The path covers the whole widget, so the caller's fixed size decides the size of the box.
    // The colour is looked up at each paint, so a repaint after a theme change picks up the new
    // one.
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
    // Built without a parent and then handed to the picture as its error widget. The layout
    // centres an 18 px glyph on the box that paintGlyphBox draws.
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

// Only the first attachment counts: a message with a picture followed by two documents is quoted
// by its picture. The result is a copy, so it does not depend on the list staying alive.
std::optional<Attachment> replyQuoteAttachment(const QList<Attachment>& attachments) {
    if (attachments.isEmpty()) {
        return std::nullopt;
    }
    return attachments.first();
}

QHash<QString, QString> replyQuoteMentionProfiles(const QList<MessageMention>& mentions) {
    QHash<QString, QString> profiles;
    for (const MessageMention& mention : mentions) {
        // A mention without a profile gets no entry at all, rather than an empty address. If a
        // user is mentioned twice, the later profile replaces the earlier one.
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
    // Screen readers get the text with mentions as names; the raw content passed in the options
    // still holds the mention tokens.
    content->setAccessibleName(shown);
    // A tap anywhere on the quote jumps to it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    return content;
}

// What makeQuotePreview hands back: the widget, owned by the parent it was built with, the full
// text a reader is told, and whether that text is an attachment's label.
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
    // The label is asked for only when the text itself is not worth showing. It can still come
    // back empty, and then the code falls through to the mention preview, so a widget is returned
    // in either case.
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
        // The font has to be set before the height limit and the elision below, because both are
        // measured with the label's own metrics.
        font.setPixelSize(AppTextScale::scaled(pixelSize));
        plain->setFont(font);
        QPalette palette = plain->palette();
        palette.setColor(QPalette::WindowText, color);
        plain->setPalette(palette);
        plain->setWordWrap(maxLines > 1);
        // Caps the label at whole lines: with a line spacing of 16 and two lines it can grow to 32
        // px and no further.
        plain->setMaximumHeight(plain->fontMetrics().lineSpacing() * maxLines);
        // Elided once, against a fixed budget of 240 px per line (480 px for two lines), not
        // against the width the label later gets. The full wording stays in preview.shown.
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
    // The preview becomes a child of this body, while the language is looked up from the parent
    // passed in.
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
    // An image leaves glyph_ empty and sets image_, which is also what tells paintEvent to draw no
    // box behind it.
    if (attachment.type == AttachmentType::image) {
        image_ =
            makeReplyQuotePicture(container, QuoteLayout::pictureUrlOf(attachment), muted, this);
        layout->addWidget(image_);
        return;
    }
    // The glyph sits on the box paintEvent draws.
    glyph_ = QuoteLayout::glyphFor(attachment);
    // The audio glyph is drawn at 20 px in the muted theme colour; other glyphs are 22 px and are
    // given no colour here.
    if (attachment.type == AttachmentType::audio) {
        layout->addWidget(new CommonSvg(glyph_, 20, 20, muted), 0, Qt::AlignCenter);
    } else {
        layout->addWidget(new CommonSvg(glyph_, 22, 22), 0, Qt::AlignCenter);
    }
}

void ReplyQuoteMedia::paintEvent(QPaintEvent*) {
    // The picture brings its own rounded corners and its own box for a failed load, so the box is
    // drawn here only behind a glyph.
    if (image_) {
        return;
    }
    paintGlyphBox(this);
}

namespace {

// The one line of a short label, else the widest of the line counts a wrapped label tries
// (80 average characters, then half and a quarter of that while it stays short), as the quote
// has always been sized.
int labelWidth(const QFont& font, const QString& text) {
    // With an average character of 7 px and a line spacing of 16, the first try is 560 px wide. A
    // 60 px label passes both tests unchanged and returns 60. A 200 px label skips the first retry
    // (200 is not above 280) but takes the second, as it is one line high and wider than 140, so
    // it wraps within 140. A 300 px label wraps within 280, and at two lines high it is no longer
    // short enough for the second retry.
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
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

// The box: drawn from the layout, pressed to jump.
class ReplyMessageWidget::Box final : public MessageLayoutElement {
public:
    Box(const ReplyMessageWidget* quote, std::function<void()> onJump)
        : quote_(quote), onJump_(std::move(onJump)) {}

    void paint(QPainter& painter, const MessageRowLook&) const override {
        quote_->quoteLayout().paint(painter, quote_->area().topLeft());
    }
    QString name() const override { return quote_->quoted_.senderName; }
    QString description() const override { return quote_->quoted_.shownText; }
    bool isPressable() const override { return bool(onJump_); }
    void press() override {
        // The jump may rebuild the row, this quote with it.
        const std::function<void()> jump = onJump_;
        // The local copy keeps the callable alive while it runs, even if the jump destroys this
        // box. Nothing after the call may touch a member.
        if (jump) {
            jump();
        }
    }

private:
    // Not owned: the quote owns this box, and it can be neither copied nor moved, so the address
    // stays good for the box's lifetime.
    const ReplyMessageWidget* quote_;
    std::function<void()> onJump_;
};

// The quoted text with its mention chips, in the layout's text box.
class ReplyMessageWidget::Text final : public MessageLayoutElement {
public:
    explicit Text(const ReplyMessageWidget* quote) : quote_(quote) {}

    void paint(QPainter& painter, const MessageRowLook&) const override {
        // There is nothing to draw before the quote has been placed, when the rectangle is still
        // empty.
        if (!quote_->text_ || rect.isEmpty()) {
            return;
        }
        // The view draws from its own origin, so the painter is moved to the text box first. The
        // translation and the clip below remain on the painter when this returns.
        painter.translate(rect.topLeft());
        const QRect own(QPoint(0, 0), rect.size());
        // Intersecting keeps whatever clip the painter already had, so a partial repaint stays
        // partial, and text taller than its box cannot spill over the rest of the bubble.
        painter.setClipRect(own, Qt::IntersectClip);
        quote_->text_->paint(painter, own, rect.width());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString name() const override { return quote_->quoted_.shownText; }

private:
    const ReplyMessageWidget* quote_;
};

// Stands for the quote in the host's box layout, measured as the quote asks.
class ReplyMessageWidget::Slot final : public QLayoutItem {
public:
    // The host's layout owns the slot, but the slot only points at the quote, so the quote must
    // outlive any use the layout makes of it.
    explicit Slot(ReplyMessageWidget* quote) : quote_(quote) {}

    QSize sizeHint() const override { return quote_->sizeHint(); }
    QSize minimumSize() const override { return quote_->minimumSize(); }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return quote_->heightForWidth(width); }
    // A box layout skips items that report themselves empty, and the quote would then get no room.
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return quote_->area(); }
    // The way a layout pass reaches the quote: the host's layout sets the geometry, and place()
    // turns it into rectangles for the elements.
    void setGeometry(const QRect& rect) override { quote_->place(rect); }

private:
    ReplyMessageWidget* quote_;
};

ReplyMessageWidget::ReplyMessageWidget(ProviderContainer& container, QWidget* host,
                                       const QString& senderName, const QString& text,
                                       const QList<Attachment>& attachments,
                                       std::function<void()> onJump,
                                       const QHash<QString, QString>& mentionProfiles,
                                       std::function<void()> changed)
    : host_(host),
      quoted_(QuotedMessage::of(AppLocalizations::orEnglish(host), senderName, text, attachments)),
      changed_(std::move(changed)), box_(std::make_unique<Box>(this, std::move(onJump))) {
    const MessageRowLook& look = MessageRowLook::of(host);
    // A text view and its element exist only when there is no label. The other methods rely on
    // this and treat a null text_ as the label case.
    if (!quoted_.label) {
        DeltaContentOptions options;
        options.content = text;
        options.maxLines = QuoteLayout::kTextLines;
        QTextCharFormat style;
        style.setProperty(QTextFormat::FontPixelSize, look.quote.textFont.pixelSize());
        style.setForeground(look.quote.text);
        options.style = style;
        MentionProfiles profiles;
        for (auto it = mentionProfiles.cbegin(); it != mentionProfiles.cend(); ++it) {
            profiles.insert(it.key(), it.value());
        }
        options.mentionProfiles = profiles;
        options.chipsInPreview = true;
        options.chipVerticalPadding = 0.0;
        options.reuseRendering = true;
        DeltaTextView::Hooks hooks;
        // Both hooks capture this quote, which is why the view has to be destroyed before the
        // members they use. They also check for null, since the view is created before
        // textElement_.
        hooks.inputsChanged = [this] { textDrawn(); };
        hooks.repaint = [this] {
            if (host_ && textElement_) {
                host_->update(textElement_->rect);
            }
        };
        text_ = std::make_unique<DeltaTextView>(&container, std::move(options), host, false,
                                                std::move(hooks));
        // The result is ignored here, as no layout has been kept yet and the host has nothing to
        // lay out again.
        text_->rebuild();
        textElement_ = std::make_unique<Text>(this);
    }
    // Only an image becomes a child widget. For other attachment types the thumbnail stays null
    // and the quote's layout draws the glyph.
    if (quoted_.attachment && quoted_.attachment->type == AttachmentType::image) {
        thumbnail_ = makeReplyQuotePicture(
            container, QuoteLayout::pictureUrlOf(*quoted_.attachment), look.quote.mediaGlyph, host);
        thumbnail_->setObjectName(QStringLiteral("replyThumbnail"));
        // A tap on the picture jumps, as one anywhere on the quote does.
        thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Hidden until place() gives it a position; otherwise it would appear in the host's top
        // left corner as soon as the host is shown.
        thumbnail_->hide();
    }
}

ReplyMessageWidget::~ReplyMessageWidget() {
    // The host is the picture's parent and may have deleted it already. The guarded pointer is
    // null then, and deleting null does nothing.
    delete thumbnail_.data();
    // The view goes while what its hooks touch is still whole.
    text_.reset();
}

QLayoutItem* ReplyMessageWidget::item() {
    // Each call makes a new item, and the layout it is added to takes ownership of it.
    return new Slot(this);
}

void ReplyMessageWidget::appendElements(std::vector<MessageLayoutElement*>& into) const {
    // The box first: it answers a press anywhere on the quote, the text included.
    into.push_back(box_.get());
    if (textElement_) {
        into.push_back(textElement_.get());
    }
}

CommonCachedImage* ReplyMessageWidget::thumbnail() const {
    return thumbnail_;
}

MessageLayoutElement* ReplyMessageWidget::box() const {
    return box_.get();
}

MessageLayoutElement* ReplyMessageWidget::textElement() const {
    return textElement_.get();
}

const QuoteLayout& ReplyMessageWidget::quoteLayout() const {
    // Before the first place() the area is empty, so this is a layout at width 0.
    return laidOut(area_.width());
}

const QuoteLayout& ReplyMessageWidget::laidOut(int width) const {
    const MessageRowLook& look = MessageRowLook::of(host_);
    for (const QuoteLayout& each : layouts_) {
        // An entry with a null size is an unused slot. One made for another look is passed over,
        // so a changed look leads to a new layout without clearing the cache.
        if (!each.size().isNull() && each.width() == width && each.uses(look)) {
            return each;
        }
    }
    // The slots are overwritten in turn: widths 300, 280 and 260 fill all three, and 320 then
    // replaces 300. A returned reference therefore holds only until its slot is reused or the
    // layouts are forgotten, so don't keep one across further measuring.
    QuoteLayout& slot = layouts_[next_];
    next_ = (next_ + 1) % layouts_.size();
    const DeltaTextView* text = text_.get();
    // The layout asks back for the text's height once it knows the width left for the text. With a
    // label there is no view, and the answer is 0.
    slot = QuoteLayout(quoted_, width, look, [text](int textWidth) {
        return text ? text->heightForWidth(textWidth) : 0;
    });
    return slot;
}

const QuoteLayout& ReplyMessageWidget::probe() const {
    const MessageRowLook& look = MessageRowLook::of(host_);
    if (probe_.size().isNull() || !probe_.uses(look)) {
        // Built without a text measurer, since only the name and the label are read from it.
        // Keeping it apart from layouts_ saves a slot for the widths the host really asks for.
        probe_ = QuoteLayout(quoted_, 0, look);
    }
    return probe_;
}

QSize ReplyMessageWidget::sizeHint() const {
    const MessageRowLook& look = MessageRowLook::of(host_);
    // As wide as the name, or the text on the lines it prefers.
    int column = probe().senderWidth();
    if (text_) {
        column = std::max(column, text_->naturalWidth());
    } else {
        column = std::max(column, labelWidth(look.quote.textFont, probe().labelText()));
    }
    // The column is the wider of name and text: a 90 px name over a 210 px text gives 210.
    // widthAround then turns it into the width of the whole quote, taking into account whether
    // there is an attachment.
    const int width = QuoteLayout::widthAround(column, quoted_.attachment.has_value());
    return {width, heightForWidth(width)};
}

QSize ReplyMessageWidget::minimumSize() const {
    const MessageRowLook& look = MessageRowLook::of(host_);
    // Never narrower than the name; the text wraps down to its widest word (a text with
    // chips to 80 px, as its control did).
    int column = probe().senderWidth();
    if (text_) {
        // A text with a natural width of 50 asks for 50 and one of 300 asks for 80, but a name of
        // 120 px outweighs both.
        column = std::max(column, std::min(text_->naturalWidth(), 80));
    } else {
        // Wrapping into a rectangle of zero width breaks at every opportunity, so the measured
        // width is that of the widest unbreakable piece.
        column = std::max(column,
                          QFontMetrics(look.quote.textFont)
                              .boundingRect(QRect(0, 0, 0, 2000), Qt::AlignLeft | Qt::TextWordWrap,
                                            probe().labelText())
                              .width());
    }
    const int width = QuoteLayout::widthAround(column, quoted_.attachment.has_value());
    return {width, heightForWidth(width)};
}

int ReplyMessageWidget::heightForWidth(int width) const {
    return laidOut(width).size().height();
}

void ReplyMessageWidget::place(const QRect& area) {
    // Must come first, because quoteLayout() reads the width from area_ and would otherwise return
    // the layout for the previous width.
    area_ = area;
    const QuoteLayout& quote = quoteLayout();
    const QPoint origin = area.topLeft();
    // The layout's rectangles are relative to the quote, the elements' to the host. With the area
    // at (12, 8), a text box at (10, 24) ends up at (22, 32).
    box_->rect = quote.boxRect().translated(origin);
    if (textElement_) {
        textElement_->rect = quote.textRect().translated(origin);
    }
    if (thumbnail_) {
        thumbnail_->setGeometry(quote.mediaRect().translated(origin));
        thumbnail_->show();
    }
}

void ReplyMessageWidget::forgetLayouts() {
    // laidOut() compares only width and look, so a new text height at the same width would go
    // unnoticed unless the kept layouts are emptied.
    layouts_.fill(QuoteLayout());
    probe_ = QuoteLayout();
}

void ReplyMessageWidget::readFont() {
    if (text_) {
        // The new scale has to be read before the rebuild that uses it, and the layouts are
        // dropped last, once the text has its new size. The changed_ callback is not called here,
        // so laying out again is left to the caller.
        text_->readTextScale();
        text_->rebuild();
    }
    forgetLayouts();
}

void ReplyMessageWidget::textDrawn() {
    // Runs when the view reports changed inputs. If the rebuild reports no change, the layouts are
    // kept and the host is not disturbed.
    if (text_ && text_->rebuild()) {
        // Dropped before the host is told, since its new layout pass would otherwise measure with
        // the old heights.
        forgetLayouts();
        if (changed_) {
            changed_();
        }
    }
}
