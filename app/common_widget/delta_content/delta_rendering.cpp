#include "common_widget/delta_content/delta_rendering.h"

#include "common_widget/delta_content/delta_content_rules.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/memory_image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/mention/mention_chip_span.h"
#include "common_widget/rich_text/rich_text_bridge.h"
#include "common_widget/rich_text/rich_text_styles.h"
#include "shared/delta/delta_text.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/quill_styles.h"
#include "shared/theme/app_theme.h"
#include "utils/common/full_file_url.h"
#include "utils/common/json_text.h"
#include "utils/text/mention_parser.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kDeltaCodeFontPx = 13;

bool attributeOn(const QJsonObject& attributes, QLatin1String key) {
    const QJsonValue value = attributes.value(key);
    return value.isBool() && value.toBool();
}

std::optional<QColor> attributeColor(const QJsonObject& attributes, QLatin1String key) {
    const QJsonValue value = attributes.value(key);
    return value.isString() ? quillColorFromHex(value.toString()) : std::nullopt;
}

QString withPrefix(const DeltaContentOptions& options) {
    if (options.prefix && !options.prefix->isEmpty()) {
        return *options.prefix + options.content;
    }
    return options.content;
}

QString plainTextOf(const QList<MentionSegment>& segments) {
    QString text;
    for (const MentionSegment& segment : segments) {
        text += segment.text;
    }
    return text;
}

bool anyMention(const QList<MentionSegment>& segments) {
    for (const MentionSegment& segment : segments) {
        if (segment.isMention()) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<ImageCache> imagesOr(const std::shared_ptr<ImageCache>& images) {
    if (images) {
        return images;
    }
    // Only for renderers shown without a provider container (the gallery).
    static const std::shared_ptr<ImageCache> fallback = std::make_shared<MemoryImageCache>();
    return fallback;
}

// Room above and below a chip; placed by hand, a layout costs more than the chip.
class ChipPadding final : public QWidget, public InlinePaintedEmbed {
public:
    ChipPadding(QWidget* chip, int room) : chip_(chip), room_(room) {
        chip->setParent(this);
        chip->move(0, room);
    }
    QSize sizeHint() const override { return chip_->sizeHint() + QSize(0, 2 * room_); }

    // Draws nothing of its own: the chip, where it stands, as render() would draw the two.
    void paintInline(QPainter& painter) override {
        // What the resize event render() delivers first would do.
        const QSize chipSize = chip_->sizeHint();
        if (chip_->size() != chipSize) {
            chip_->resize(chipSize);
        }
        painter.save();
        beginAs(painter, *this);
        painter.translate(chip_->pos());
        paintWidget(painter, *chip_);
        painter.restore();
    }

protected:
    void resizeEvent(QResizeEvent*) override { chip_->resize(chip_->sizeHint()); }

private:
    QWidget* chip_;
    int room_;
};

// The chip with `padding` above and below it when that is more than 0.
QWidget* withChipPadding(QWidget* chip, double padding) {
    if (padding <= 0) {
        return chip;
    }
    return new ChipPadding(chip, static_cast<int>(std::lround(padding)));
}

// The chips of plain-text and span renderings: a member's chip marks the
// signed-in user (also by a shortened id), both sit centred on the line.
QList<EmbedBuilder> spanChipBuilders(const DeltaRenderLook& look, double padding) {
    const std::shared_ptr<ImageCache> images = imagesOr(look.images);
    const std::optional<QString> userId = look.userId;
    return {
        {QString::fromLatin1(MentionEmbed::kType),
         [images, userId, padding](const QString& data) {
             const MentionPayload mention = MentionEmbed::parsePayload(data);
             InlineEmbedSpan span = mentionChipSpan(
                 withChipPadding(new MentionChip(images, mention.name, mention.profile,
                                                 delta_content_rules::isSameId(mention.id, userId)),
                                 padding));
             span.watchChanges = watchAvatarPicture(images, mention.profile);
             return span;
         }},
        {QString::fromLatin1(KeywordMentionEmbed::kType),
         [padding](const QString& data) {
             return mentionChipSpan(
                 withChipPadding(new KeywordChip(MentionEmbed::parsePayload(data).name), padding));
         }},
    };
}

// How far right the layout may count line `line` of a block with `text` when it decides
// to break: the end of each glyph, or its ink where that hangs past the advance. With one
// glyph per character (simple scripts) the glyph before each break is measured itself;
// otherwise a cluster's first glyph may hang past the cluster's end, so the line's end
// plus its largest overhang bounds it.
qreal lineReach(const QTextLine& line, const QString& text) {
    bool simple = true;
    for (const QChar c : QStringView(text).mid(line.textStart(), line.textLength())) {
        if (c.unicode() >= 0x0300 && c != QChar::ObjectReplacementCharacter) {
            simple = false;
            break;
        }
    }
    qreal reach = line.x() + line.naturalTextWidth();
    qreal overhang = 0;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        for (qsizetype at = 0; at < glyphs.size() && at < advances.size(); ++at) {
            const qreal advance = advances[at].x();
            const qreal ink = font.boundingRect(glyphs[at]).right();
            if (advance <= 0) {
                simple = false;
            }
            reach = std::max(reach, positions[at].x() + std::max(advance, ink));
            overhang = std::max(overhang, ink - advance);
        }
    }
    return simple ? reach : std::max(reach, line.x() + line.naturalTextWidth() + overhang);
}

// Keeps each block's shaped glyphs past its layout, which otherwise drops them: the lines are
// measured for their ink and drawn right after, and each would shape its line again.
void keepGlyphs(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(true);
    }
}

} // namespace

// Appends styled runs, links and mentions to a rendering's document.
class DeltaSpanWriter {
public:
    DeltaSpanWriter(DeltaRendering& rendering, const DeltaContentOptions& options,
                    const DeltaRenderLook& look, bool clickable)
        : rendering_(rendering), options_(options), look_(look), clickable_(clickable),
          chips_(!options.maxLines || options.chipsInPreview), cursor_(rendering.document_.get()) {
        base_.setFont(look.baseFont);
        base_.setForeground(look.textColor);
        // One layout when the writing ends, not one per insert.
        cursor_.beginEditBlock();
    }
    ~DeltaSpanWriter() {
        // A document with chips has its layout already, and lays out as the writing ends.
        keepGlyphs(*rendering_.document_);
        cursor_.endEditBlock();
    }
    DeltaSpanWriter(const DeltaSpanWriter&) = delete;
    DeltaSpanWriter& operator=(const DeltaSpanWriter&) = delete;

    const QTextCharFormat& base() const { return base_; }

    void text(const QString& text, const QTextCharFormat& format) {
        if (!text.isEmpty()) {
            cursor_.insertText(text, format);
        }
    }

    // A detected or delta link: link colour and underline over `style`.
    void link(const QString& text, const QTextCharFormat& style, LinkKind kind,
              const QString& target, bool isDeltaLink, std::optional<QColor> background = {}) {
        QTextCharFormat format = style;
        const QColor colour = background ? quillContrastOn(*background) : look_.linkColor;
        format.setForeground(colour);
        format.setFontUnderline(true);
        format.setUnderlineColor(colour);
        if (background) {
            format.setBackground(*background);
        }
        const int start = cursor_.position();
        this->text(text, format);
        if (clickable_) {
            auto handler = std::make_shared<DeltaLinkHandler>();
            handler->start = start;
            handler->end = cursor_.position();
            handler->kind = kind;
            handler->text = target;
            handler->isDeltaLink = isDeltaLink;
            rendering_.handlers_.push_back(std::move(handler));
        }
    }

    void textWithLinks(const QString& text, const QTextCharFormat& style) {
        for (const LinkSegment& segment : splitLinkSegments(text)) {
            if (segment.kind == LinkKind::none) {
                this->text(segment.text, style);
            } else {
                link(segment.text, style, segment.kind, segment.text, false);
            }
        }
    }

    // A chip in full renderings (and previews that ask for chips), else the
    // name alone in the link colour.
    void mention(const MentionSegment& segment, const QTextCharFormat& style) {
        const QString name = segment.name.value_or(QString());
        if (!chips_) {
            QTextCharFormat format = style;
            format.setForeground(look_.linkColor);
            format.setFontWeight(600);
            text(name, format);
            return;
        }
        if (rendering_.builders_.isEmpty()) {
            rendering_.builders_ = spanChipBuilders(look_, options_.chipVerticalPadding);
            RichTextEmbedHandler::install(rendering_.document_.get(), rendering_.builders_)
                ->setTextScale(look_.textScale);
        }
        const QString id = segment.id.value_or(QString());
        const CustomBlockEmbed embed =
            segment.kind == MentionKind::keyword
                ? static_cast<CustomBlockEmbed>(KeywordMentionEmbed::fromKeyword(id, name))
                : MentionEmbed::fromMention(
                      id, name, delta_content_rules::profileFor(options_.mentionProfiles, id));
        QTextCharFormat format = style;
        format.setObjectType(rich_text_embed_format::kObjectType);
        format.setProperty(rich_text_embed_format::kEmbedProperty,
                           compactJsonText(embed.toEmbedObject()));
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    // Plain text with mention tokens: chips or names, and links.
    void segments(const QList<MentionSegment>& segments) {
        for (const MentionSegment& segment : segments) {
            if (segment.isMention()) {
                mention(segment, base_);
            } else {
                textWithLinks(segment.text, base_);
            }
        }
    }

    // The text inserts of a delta as styled runs; embeds are left out.
    void deltaOps(const QJsonArray& ops, bool preview) {
        for (qsizetype index = 0; index < ops.size(); ++index) {
            const QJsonValue op = ops.at(index);
            if (!op.isObject()) {
                continue;
            }
            const QJsonObject object = op.toObject();
            const QJsonValue insert = object.value(QLatin1String("insert"));
            if (!insert.isString()) {
                continue;
            }
            QString text = insert.toString();
            if (preview) {
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            } else if (index == ops.size() - 1 && text.endsWith(QLatin1Char('\n'))) {
                // The document's closing line break draws no line of its own.
                text.chop(1);
            }
            if (text.isEmpty()) {
                continue;
            }
            const QJsonObject attributes = object.value(QLatin1String("attributes")).toObject();
            const std::optional<QColor> colour = attributeColor(attributes, QLatin1String("color"));
            const std::optional<QColor> background =
                attributeColor(attributes, QLatin1String("background"));
            const QJsonValue target = attributes.value(QLatin1String("link"));
            if (target.isString() && !target.toString().isEmpty()) {
                link(text, base_, LinkKind::url, target.toString(), true, background);
                continue;
            }
            QTextCharFormat run = base_;
            run.setFontUnderline(attributeOn(attributes, QLatin1String("underline")));
            run.setFontStrikeOut(attributeOn(attributes, QLatin1String("strike")));
            if (background) {
                run.setBackground(*background);
                run.setForeground(quillContrastOn(*background));
            } else if (colour) {
                run.setForeground(*colour);
            }
            if (attributeOn(attributes, QLatin1String("code"))) {
                QFont code = look_.baseFont;
                code.setFamilies({QStringLiteral("monospace")});
                code.setStyleHint(QFont::Monospace);
                code.setPixelSize(
                    static_cast<int>(std::lround(kDeltaCodeFontPx * look_.textScale)));
                run.setFont(code, QTextCharFormat::FontPropertiesSpecifiedOnly);
                if (!background) {
                    run.setBackground(look_.codeBackground);
                }
            }
            run.setFontWeight(attributeOn(attributes, QLatin1String("bold")) ? QFont::Bold
                                                                             : QFont::Normal);
            run.setFontItalic(attributeOn(attributes, QLatin1String("italic")));
            for (const MentionSegment& segment : parseMentions(text)) {
                if (segment.isMention()) {
                    mention(segment, run);
                } else {
                    textWithLinks(segment.text, run);
                }
            }
        }
    }

private:
    DeltaRendering& rendering_;
    const DeltaContentOptions& options_;
    const DeltaRenderLook& look_;
    bool clickable_;
    bool chips_;
    QTextCursor cursor_;
    QTextCharFormat base_;
};

DeltaRendering::~DeltaRendering() = default;

std::unique_ptr<DeltaRendering> DeltaRendering::render(const DeltaContentOptions& options,
                                                       const DeltaRenderLook& look) {
    std::unique_ptr<DeltaRendering> rendering(new DeltaRendering);
    if (options.leading) {
        // Cut before anything parses or lays out the text: the cost is what is shown.
        DeltaContentOptions leading = options;
        leading.content =
            deltaLeadingContent(options.content, options.leading->chars, options.leading->lines);
        rendering->renderContent(leading, look);
    } else {
        rendering->renderContent(options, look);
    }
    // The shaped glyphs stay with each laid-out line: painting and hit tests then use them
    // instead of shaping the text again at every paint.
    for (QTextBlock block = rendering->document_->begin(); options.keepShapes && block.isValid();
         block = block.next()) {
        block.layout()->setCacheEnabled(true);
    }
    return rendering;
}

void DeltaRendering::renderContent(const DeltaContentOptions& options,
                                   const DeltaRenderLook& look) {
    DeltaRendering* rendering = this;
    rendering->maxLines_ = options.maxLines;
    rendering->overflow_ = options.overflow.value_or(DeltaOverflow::ellipsis);
    const auto freshDocument = [&rendering, &look] {
        rendering->handlers_.clear();
        rendering->builders_.clear();
        rendering->document_ = std::make_unique<QTextDocument>();
        // Unwrapped: the layout the natural width needs, which also stands for every width
        // wide enough. A width given now would cost a layout at a width nobody paints at
        // (a control not yet laid out), as the writing lays out documents with chips.
        rendering->width_ = -1;
        rendering->knownHeights_.fill(KnownHeight{});
        rendering->readableText_.reset();
        rendering->plainFlow_.reset();
        QTextDocument& document = *rendering->document_;
        document.setUndoRedoEnabled(false);
        document.setDocumentMargin(0);
        document.setDefaultFont(look.baseFont);
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
    };
    freshDocument();
    const bool preview = options.maxLines.has_value();
    const bool startsAsDelta = options.content.startsWith(QLatin1Char('['));

    if (preview) {
        rendering->kind_ = Kind::preview;
        if (startsAsDelta) {
            if (const std::optional<QJsonArray> ops =
                    QuillDeltaParser::tryDecodeDelta(options.content)) {
                try {
                    DeltaSpanWriter writer(*rendering, options, look, false);
                    if (options.prefix && !options.prefix->isEmpty()) {
                        writer.text(*options.prefix, writer.base());
                    }
                    writer.deltaOps(*ops, true);
                    return;
                } catch (const std::exception&) {
                    freshDocument();
                    DeltaSpanWriter plain(*rendering, options, look, false);
                    plain.text(withPrefix(options), plain.base());
                    return;
                }
            }
        }
        const QList<MentionSegment> segments = parseMentions(withPrefix(options));
        DeltaSpanWriter writer(*rendering, options, look, false);
        if (anyMention(segments)) {
            writer.segments(segments);
        } else {
            writer.text(plainTextOf(segments), writer.base());
        }
        return;
    }

    if (startsAsDelta) {
        if (const std::optional<QJsonArray> ops =
                QuillDeltaParser::tryDecodeDelta(options.content)) {
            try {
                if (delta_content_rules::deltaHasBlockAttrs(*ops)) {
                    rendering->kind_ = Kind::document;
                    rendering->loadDocument(*ops, options, look);
                    return;
                }
                rendering->kind_ = Kind::spans;
                DeltaSpanWriter(*rendering, options, look, true).deltaOps(*ops, false);
                return;
            } catch (const std::exception&) {
                // Falls through to the plain-text path below.
            }
            freshDocument();
        }
    }

    const QList<MentionSegment> segments = parseMentions(options.content);
    DeltaSpanWriter writer(*rendering, options, look, true);
    if (anyMention(segments)) {
        rendering->kind_ = Kind::spans;
        writer.segments(segments);
        return;
    }
    const QString plain = plainTextOf(segments);
    const QList<LinkSegment> links = splitLinkSegments(plain);
    if (links.size() == 1 && links.first().kind == LinkKind::none) {
        rendering->kind_ = Kind::plainText;
        writer.text(plain, writer.base());
        return;
    }
    rendering->kind_ = Kind::spans;
    writer.textWithLinks(plain, writer.base());
    return;
}

void DeltaRendering::loadDocument(const QJsonArray& ops, const DeltaContentOptions& options,
                                  const DeltaRenderLook& look) {
    const AppThemeData& theme = *look.theme;
    RichTextStyles styles = RichTextStyles::defaultsFor(theme);
    // The view's text scale: every block kind's text at its size times the scale
    // (the caller's style comes scaled already).
    QuillDefaultStyles scaled = styles.blocks;
    for (std::optional<QuillBlockStyle>* kind :
         {&scaled.h1, &scaled.h2, &scaled.h3, &scaled.paragraph, &scaled.lists, &scaled.code}) {
        if (*kind && (*kind)->textStyle.hasProperty(QTextFormat::FontPixelSize)) {
            QTextCharFormat& text = (*kind)->textStyle;
            text.setProperty(QTextFormat::FontPixelSize,
                             static_cast<int>(std::lround(
                                 text.intProperty(QTextFormat::FontPixelSize) * look.textScale)));
        }
    }
    QuillDefaultStyles blocks = quillBodyStyles(scaled, look.style);
    QuillBlockStyle code = scaled.code.value_or(QuillBlockStyle());
    code.textStyle.setForeground(theme.colorScheme.onSurface);
    code.horizontalSpacing = {};
    code.decoration = QuillBlockDecoration{theme.colorScheme.surfaceContainer(), 8};
    blocks.code = code;
    styles = styles.withBlocks(blocks);
    styles.linkColor = look.linkColor;
    styles.attributeStyle = quillHighlightContrastStyle;

    // Installed on the empty document: the load, one edit, lays it out once.
    builders_ = mentionEmbedBuilders(imagesOr(look.images), look.userId);
    RichTextEmbedHandler::install(document_.get(), builders_)->setTextScale(look.textScale);
    const std::optional<MentionProfiles>& profiles = options.mentionProfiles;
    const QJsonArray embedded = mentionTokensToEmbeds(ops, [&profiles](const QString& id) {
        return delta_content_rules::profileFor(profiles, id);
    });
    rich_text_bridge::load(document_.get(), QuillDeltaParser::documentFromOps(embedded), styles);

    // Links of the document open and copy like those of the spans.
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QJsonValue target =
                rich_text_bridge::inlineAttributes(piece.charFormat()).value(QLatin1String("link"));
            if (!target.isString() || target.toString().isEmpty()) {
                continue;
            }
            if (!handlers_.empty() && handlers_.back()->end == piece.position() &&
                handlers_.back()->text == target.toString()) {
                handlers_.back()->end = piece.position() + piece.length();
                continue;
            }
            auto handler = std::make_shared<DeltaLinkHandler>();
            handler->start = piece.position();
            handler->end = piece.position() + piece.length();
            handler->kind = LinkKind::url;
            handler->text = target.toString();
            handler->isDeltaLink = true;
            handlers_.push_back(std::move(handler));
        }
    }
}

void DeltaRendering::onRepaint(QObject* context, std::function<void()> repaint) {
    repaintContext_ = context;
    repaint_ = std::move(repaint);
    connectRepaint(document_.get());
    if (elided_) {
        connectRepaint(elided_.get());
    }
}

void DeltaRendering::connectRepaint(QTextDocument* document) {
    // Only documents with chips have a layout before they are drawn; their
    // chips' pictures may arrive later.
    if (!repaint_ || !repaintContext_ || builders_.isEmpty() || !document->documentLayout()) {
        return;
    }
    QObject::connect(document->documentLayout(), &QAbstractTextDocumentLayout::update,
                     repaintContext_, [repaint = repaint_] { repaint(); });
}

const DeltaLinkHandler* DeltaRendering::linkAt(int position) const {
    for (const auto& handler : handlers_) {
        if (position >= handler->start && position < handler->end) {
            return handler.get();
        }
    }
    return nullptr;
}

void DeltaRendering::setWidth(qreal width) {
    if (width == width_) {
        return;
    }
    // Each new width is a full text layout; a wide enough width lays out as the
    // unwrapped document does, so keep whichever of the two is laid out. Measuring the
    // unwrapped layout in place costs nothing a layout at `width` would not.
    if (width_ < 0 && !idealWidth_) {
        naturalWidth();
    }
    if (drawsAsUnwrapped(width)) {
        if (width_ >= 0 && !drawsAsUnwrapped(width_)) {
            // The unwrapped layout then stands for every wide enough width to come.
            layOutExactly(-1);
        }
        return;
    }
    layOutExactly(width);
}

void DeltaRendering::layOutExactly(qreal width) {
    if (width == width_) {
        return;
    }
    width_ = width;
    document_->setTextWidth(width);
}

bool DeltaRendering::drawsAsUnwrapped(qreal width) {
    if (!idealWidth_ || width < unwrappedFrom_) {
        return false;
    }
    if (!flowsLeft_) {
        bool left = document_->rootFrame()->childFrames().isEmpty();
        for (QTextBlock block = document_->begin(); left && block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            const Qt::Alignment horizontal =
                format.alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
            left = (horizontal == Qt::AlignLeft || horizontal == Qt::Alignment()) &&
                   block.textDirection() == Qt::LeftToRight &&
                   !format.hasProperty(QTextFormat::BackgroundBrush) &&
                   !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        }
        const Qt::Alignment defaultAlignment =
            document_->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
        flowsLeft_ =
            left && (defaultAlignment == Qt::AlignLeft || defaultAlignment == Qt::Alignment());
    }
    return *flowsLeft_;
}

qreal DeltaRendering::naturalWidth() {
    if (!idealWidth_) {
        keepGlyphs(*document_);
        layOutExactly(-1);
        idealWidth_ = document_->idealWidth();
        // A line no wider than the width may still wrap where the glyph before a break has
        // ink past its advance (italic ends, closing marks of Myanmar text): the layout adds
        // that overhang to the width it checks. The unwrapped layout stands only for widths
        // with room for it, read from the glyphs just shaped.
        // Counted past each line's end, so block margins and indents stay as the ideal
        // width has them.
        qreal overhang = 0;
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QString text = block.text();
            for (int index = 0; index < layout->lineCount(); ++index) {
                const QTextLine line = layout->lineAt(index);
                overhang =
                    std::max(overhang, lineReach(line, text) - line.x() - line.naturalTextWidth());
            }
        }
        // One layout unit (1/64 px) more, so rounding never decides.
        unwrappedFrom_ = *idealWidth_ + (overhang > 0 ? overhang + 1.0 / 64 : 0.0);
    }
    return *idealWidth_;
}

std::optional<int> DeltaRendering::overflowPosition() const {
    if (!maxLines_) {
        return std::nullopt;
    }
    int lines = 0;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            if (++lines == *maxLines_) {
                const QTextLine line = layout->lineAt(index);
                const int end = block.position() + line.textStart() + line.textLength();
                const bool more = index + 1 < layout->lineCount() || block.next().isValid();
                return more ? std::optional<int>(end) : std::nullopt;
            }
        }
    }
    return std::nullopt;
}

qreal DeltaRendering::heightForWidth(qreal width) {
    setWidth(width);
    const qreal full = document_->size().height();
    if (!maxLines_) {
        return full;
    }
    int lines = 0;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            if (++lines == std::max(1, *maxLines_)) {
                const QTextLine line = layout->lineAt(index);
                return layout->position().y() + line.y() + line.height();
            }
        }
    }
    return full;
}

qreal DeltaRendering::knownHeightForWidth(qreal width) {
    for (const KnownHeight& known : knownHeights_) {
        if (known.width >= 0 && known.width == width) {
            return known.height;
        }
    }
    const qreal height = heightForWidth(width);
    knownHeights_[nextKnownHeight_] = {width, height};
    nextKnownHeight_ = (nextKnownHeight_ + 1) % knownHeights_.size();
    return height;
}

bool DeltaRendering::isPlainFlow() const {
    if (plainFlow_) {
        return *plainFlow_;
    }
    const QTextFrame* root = document_->rootFrame();
    const QTextFrameFormat frame = root->frameFormat();
    bool plain = root->childFrames().isEmpty() && frame.background().style() == Qt::NoBrush &&
                 frame.border() <= 0;
    for (QTextBlock block = document_->begin(); plain && block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        plain = !block.textList() && format.background().style() == Qt::NoBrush &&
                !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    }
    plainFlow_ = plain;
    return plain;
}

QTextDocument* DeltaRendering::documentToDraw(qreal width) {
    setWidth(width);
    document_->size();
    if (!maxLines_ || overflow_ != DeltaOverflow::ellipsis) {
        return document_.get();
    }
    if (elided_ && elidedWidth_ == width) {
        return elided_.get();
    }
    const std::optional<int> cut = overflowPosition();
    if (!cut) {
        elided_.reset();
        return document_.get();
    }
    elided_.reset(document_->clone());
    keepGlyphs(*elided_);
    elidedWidth_ = width;
    if (!builders_.isEmpty()) {
        RichTextEmbedHandler::install(elided_.get(), builders_);
        connectRepaint(elided_.get());
    }
    elided_->setTextWidth(width);
    QTextCursor cursor(elided_.get());
    cursor.setPosition(*cut);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    while (cursor.position() > 0 && elided_->characterAt(cursor.position() - 1).isSpace()) {
        cursor.deletePreviousChar();
    }
    const QTextCharFormat format = cursor.position() > 0 ? cursor.charFormat() : QTextCharFormat();
    cursor.insertText(QString(QChar(0x2026)), format);
    const auto lineCount = [this] {
        elided_->size();
        int lines = 0;
        for (QTextBlock block = elided_->begin(); block.isValid(); block = block.next()) {
            lines += block.layout()->lineCount();
        }
        return lines;
    };
    // The ellipsis must fit on the last allowed line: drop characters before it.
    while (lineCount() > *maxLines_ && cursor.position() > 1) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.deletePreviousChar();
        cursor.movePosition(QTextCursor::NextCharacter);
    }
    return elided_.get();
}
