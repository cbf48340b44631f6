#include "common_widget/delta_content/delta_rendering.h"

#include "common_widget/delta_content/delta_content_rules.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/quill_styles.h"
#include "utils/text/mention_parser.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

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

} // namespace

// Appends styled runs, links and mentions to a rendering's document.
class DeltaSpanWriter {
public:
    DeltaSpanWriter(DeltaRendering& rendering, const DeltaContentOptions& options,
                    const DeltaRenderLook& look, bool clickable)
        : rendering_(rendering), options_(options), look_(look), clickable_(clickable),
          cursor_(rendering.document_.get()) {
        base_.setFont(look.baseFont);
        base_.setForeground(look.textColor);
    }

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

    void mention(const MentionSegment& segment, const QTextCharFormat& style) {
        // Until chips are drawn inline, a mention is its coloured name.
        QTextCharFormat format = style;
        format.setForeground(look_.linkColor);
        format.setFontWeight(600);
        text(segment.name.value_or(segment.text), format);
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
    QTextCursor cursor_;
    QTextCharFormat base_;
};

DeltaRendering::~DeltaRendering() = default;

std::unique_ptr<DeltaRendering> DeltaRendering::render(const DeltaContentOptions& options,
                                                       const DeltaRenderLook& look) {
    std::unique_ptr<DeltaRendering> rendering(new DeltaRendering);
    rendering->maxLines_ = options.maxLines;
    rendering->overflow_ = options.overflow.value_or(DeltaOverflow::ellipsis);
    const auto freshDocument = [&rendering, &look] {
        rendering->handlers_.clear();
        rendering->document_ = std::make_unique<QTextDocument>();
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
                    return rendering;
                } catch (const std::exception&) {
                    freshDocument();
                    DeltaSpanWriter plain(*rendering, options, look, false);
                    plain.text(withPrefix(options), plain.base());
                    return rendering;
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
        return rendering;
    }

    if (startsAsDelta) {
        if (const std::optional<QJsonArray> ops =
                QuillDeltaParser::tryDecodeDelta(options.content)) {
            try {
                if (!delta_content_rules::deltaHasBlockAttrs(*ops)) {
                    rendering->kind_ = Kind::spans;
                    DeltaSpanWriter(*rendering, options, look, true).deltaOps(*ops, false);
                    return rendering;
                }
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
        return rendering;
    }
    const QString plain = plainTextOf(segments);
    const QList<LinkSegment> links = splitLinkSegments(plain);
    if (links.size() == 1 && links.first().kind == LinkKind::none) {
        rendering->kind_ = Kind::plainText;
        writer.text(plain, writer.base());
        return rendering;
    }
    rendering->kind_ = Kind::spans;
    writer.textWithLinks(plain, writer.base());
    return rendering;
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
    width_ = width;
    document_->setTextWidth(width);
}

qreal DeltaRendering::naturalWidth() {
    setWidth(-1);
    return document_->idealWidth();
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
    elidedWidth_ = width;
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
