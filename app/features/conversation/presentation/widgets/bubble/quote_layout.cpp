/*
 * Measures a reply's quote box once for a given width and look, then paints it from the stored
 * rectangles. QuotedMessage::of() first reduces the quoted message to a name, its first attachment
 * and either text or a label. QuoteLayout's constructor stacks name and text beside an optional
 * thumbnail, and QuoteElement places the result in the host's coordinates. paint() draws the name,
 * a label and a file glyph, but not quoted text or a picture: for those the layout only reserves
 * textRect_ and mediaRect_.
 */
#include "features/conversation/presentation/widgets/bubble/quote_layout.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/text/mention_parser.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr int kQuoteBar = 3;
// Counted from the box's edge, bar included: 3 + 10 = 13.
constexpr int kQuotePadLeft = kQuoteBar + 10;
constexpr int kQuotePadRight = 10;
constexpr int kQuotePadTop = 8;
constexpr int kQuotePadBottom = 8;
constexpr int kQuoteRadius = 8;
constexpr int kMediaGap = 8;
constexpr int kNameGap = 2;
constexpr int kMediaRadius = 6;
constexpr int kSenderElideWidth = 260;
constexpr int kLabelElideWidthPerLine = 240;
constexpr int kQuoteUnbounded = QWIDGETSIZE_MAX;

} // namespace

// The placeholder text of a voice message counts as no text, so such a quote falls through to the
// attachment's label.
bool QuotedMessage::showsText(const QString& text) {
    return !text.trimmed().isEmpty() &&
           text != ChatReportMessageBubbleContent::voiceMessagePlaceholder();
}

// Null only without an attachment. Files, videos and unknown types share one rule: the file name
// if there is one, such as "report.pdf", else the general file label.
std::optional<QString> QuotedMessage::attachmentLabel(const AppLocalizations& texts,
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

// One part of the name-over-text column: the height it needs and the most it takes.
struct ColumnPart {
    int hint = 0;
    int max = kQuoteUnbounded;
    int size = 0;
    int pos = 0;
    bool done = false;
};

// A thumbnail taller than the name and text leaves room over; the parts share it evenly, each
// at least its own height and at most its bound, in whole pixels (the rounding carried on).
template <std::size_t N> void shareColumn(std::array<ColumnPart, N>& parts, int space, int gap) {
    // Sizes are worked out in 1/256 pixel and the rounding error is carried to the next part, so
    // the sum stays exact. 25 pixels for two parts is 3200 units each: the first rounds up to 13
    // and carries -128, the second gets 3072 units, which is 12.
    constexpr int kOne = 256;
    const auto rounded = [](int fixed) {
        return fixed % kOne < kOne / 2 ? fixed / kOne : fixed / kOne + 1;
    };
    int left = space - gap * int(N - 1);
    int open = int(N);
    for (ColumnPart& part : parts) {
        // A part that cannot grow is settled at its own height before sharing. This is the case
        // for a label that already fills its permitted lines.
        if (part.max <= part.hint) {
            part.size = part.hint;
            part.done = true;
            left -= part.size;
            --open;
        }
    }
    int surplus = 0;
    int deficit = 0;
    // Each pass shares the remaining room evenly, then settles the parts on the side that is
    // further off, too small or too large, and shares again. Every further pass has settled at
    // least one part, so the loop ends.
    do {
        surplus = deficit = 0;
        const int share = left * kOne;
        int carried = 0;
        for (ColumnPart& part : parts) {
            // Skipping settled parts also keeps the division below from running when `open` is 0,
            // which can happen on the first pass.
            if (part.done) {
                continue;
            }
            carried += share / open;
            const int size = rounded(carried);
            part.size = size;
            carried -= size * kOne;
            if (size < part.hint) {
                deficit += part.hint - size;
            } else if (size > part.max) {
                surplus += size - part.max;
            }
        }
        // With 48 pixels, a gap of 2, a name of 16 and a text of 30, both first get 23. The text
        // is 7 short and is settled at 30, and the next pass gives the name the remaining 16.
        if (deficit > 0 && surplus <= deficit) {
            for (ColumnPart& part : parts) {
                if (!part.done && part.size < part.hint) {
                    part.size = part.hint;
                    part.done = true;
                    left -= part.hint;
                    --open;
                }
            }
        }
        // With the same 48 pixels, a name of 16 and a label of 14 bounded at 20, the label's 23 is
        // 3 too many. It is settled at 20 and the name grows to 26.
        if (surplus > 0 && surplus >= deficit) {
            for (ColumnPart& part : parts) {
                if (!part.done && part.size > part.max) {
                    part.size = part.max;
                    part.done = true;
                    left -= part.max;
                    --open;
                }
            }
        }
    } while (open > 0 && surplus != deficit);
    // Room no part may take is split above, between and below them.
    const int extra = open == 0 ? left / int(N + 1) : 0;
    int pos = extra;
    for (ColumnPart& part : parts) {
        part.pos = pos;
        pos += part.size + gap;
    }
}

// `text` with an ellipsis where it passes `width`. Eliding shapes the text: plain ASCII that
// fits even in the font's widest characters needs none.
QString elided(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // A cheap upper bound: 20 characters at a widest 12 px make 240 and pass for a width of 260.
    // 30 characters make 360 and are measured properly, which still returns them whole if they
    // fit.
    const bool fits =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
        text.size() * metrics.maxWidth() <= width;
    return fits ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

// Measuring and painting a label both take their flags from here; with different ones the text
// could wrap into more lines than its rectangle has room for. The direction follows the label
// itself, not the interface language.
int labelFlags(const QString& text) {
    const bool rightToLeft = text.isRightToLeft();
    return (rightToLeft ? Qt::AlignRight | Qt::TextForceRightToLeft
                        : Qt::AlignLeft | Qt::TextForceLeftToRight) |
           Qt::TextWordWrap;
}

} // namespace

QuotedMessage QuotedMessage::of(const AppLocalizations& texts, const QString& senderName,
                                const QString& text, const QList<Attachment>& attachments) {
    QuotedMessage quoted;
    quoted.senderName = senderName;
    quoted.text = text;
    if (!attachments.isEmpty()) {
        quoted.attachment = attachments.first();
    }
    // A label is made only when there is no text to show. With neither text nor attachment it
    // stays null, and the shown text is derived from `text` as usual.
    if (!showsText(text)) {
        quoted.label = attachmentLabel(texts, quoted.attachment);
    }
    // Mention tokens read as their names.
    quoted.shownText =
        quoted.label ? *quoted.label
                     : stripMentionTokens(messageTextFactsFor(text)->plainText()).simplified();
    return quoted;
}

// Everything is measured here, in coordinates from the quote's own corner, so a new width needs a
// new layout. `textHeightForWidth` may be empty; quoted text then asks for no height.
QuoteLayout::QuoteLayout(QuotedMessage quoted, int width, const MessageRowLook& look,
                         const std::function<int(int)>& textHeightForWidth)
    : quoted_(std::move(quoted)), look_(look.quote) {
    width = std::max(0, width);
    const bool media = quoted_.attachment.has_value();
    const int left = kQuotePadLeft + (media ? kMediaSize + kMediaGap : 0);
    // Without a thumbnail, a width of 300 leaves 300 - 13 - 10 = 277 for the column. In a very
    // narrow bubble it stops at 0 and does not go negative.
    const int columnWidth = std::max(0, width - left - kQuotePadRight);

    // The name is elided to a fixed width and not to the column, so senderWidth() gives the same
    // answer whatever width the quote is laid out for.
    sender_ = ShapedTextLines::shared(elided(quoted_.senderName, look_.nameFont, kSenderElideWidth),
                                      look_.nameFont, ShapedTextLines::kUnbroken);

    std::array<ColumnPart, 2> column;
    column[0].hint = int(std::ceil(sender_.height()));
    if (quoted_.label) {
        const QFontMetrics metrics(look_.textFont);
        labelText_ = elided(*quoted_.label, look_.textFont, kLabelElideWidthPerLine * kTextLines);
        column[1].max = metrics.lineSpacing() * kTextLines;
        // The 2000 only gives the measurement room to wrap downwards. The result is then capped,
        // so a long label in a narrow column asks for kTextLines lines at most.
        column[1].hint = std::min(
            metrics.boundingRect(QRect(0, 0, columnWidth, 2000), labelFlags(labelText_), labelText_)
                .height(),
            column[1].max);
    } else if (textHeightForWidth) {
        // Asked for the column's width, not the quote's: the text wraps beside the thumbnail and
        // inside the padding.
        hostedTextHeight_ = textHeightForWidth(columnWidth);
        column[1].hint = hostedTextHeight_;
    }
    const int needed = column[0].hint + kNameGap + column[1].hint;
    // Never less than `needed`, so shareColumn() can give both parts at least the height they
    // asked for. Only a thumbnail taller than the column leaves room to share out.
    const int rowHeight = std::max(media ? kMediaSize : 0, needed);
    shareColumn(column, rowHeight, kNameGap);
    senderRect_ = QRect(left, kQuotePadTop + column[0].pos, columnWidth, column[0].size);
    textRect_ = QRect(left, kQuotePadTop + column[1].pos, columnWidth, column[1].size);

    if (media) {
        mediaRect_ = QRect(kQuotePadLeft, kQuotePadTop + (rowHeight - kMediaSize) / 2, kMediaSize,
                           kMediaSize);
        // For an image glyph_ stays empty, and paint() then draws nothing in mediaRect_.
        if (quoted_.attachment->type != AttachmentType::image) {
            glyph_ = glyphFor(*quoted_.attachment);
        }
    }
    // The size includes the gap under the quote and the box does not. A row of 48 makes a box of 8
    // + 48 + 8 = 64, with kGapBelowPx added to the size.
    size_ = QSize(width, kQuotePadTop + rowHeight + kQuotePadBottom + kGapBelowPx);
    box_ = QRect(0, 0, width, size_.height() - kGapBelowPx);
}

// The reverse of the constructor's column calculation: a column of 277 without media gives 300
// again. The two must change together.
int QuoteLayout::widthAround(int columnWidth, bool hasMedia) {
    return kQuotePadLeft + (hasMedia ? kMediaSize + kMediaGap : 0) + columnWidth + kQuotePadRight;
}

int QuoteLayout::senderWidth() const {
    // Rounded up, so a column made this wide does not fall a fraction of a pixel short of the
    // name.
    return int(std::ceil(sender_.naturalWidth()));
}

// Tells whether this layout can still be used under `look`. Fonts change the measurements, and the
// colours were copied at construction and are painted from that copy, so a look value newly used
// by paint() has to be compared here too.
bool QuoteLayout::uses(const MessageRowLook& look) const {
    const MessageRowLook::Quote& quote = look.quote;
    return quote.nameFont == look_.nameFont && quote.textFont == look_.textFont &&
           quote.fill == look_.fill && quote.name == look_.name && quote.text == look_.text &&
           quote.bar == look_.bar && quote.mediaFill == look_.mediaFill &&
           quote.mediaGlyph == look_.mediaGlyph;
}

QString QuoteLayout::glyphFor(const Attachment& attachment) {
    if (attachment.type == AttachmentType::audio) {
        return QStringLiteral("assets/svgs/microphone_icon.svg");
    }
    // The address stands in for the name only when no file name is set; an empty name is passed on
    // as it is.
    return FileExtensionIconUtil::iconFor(attachment.fileName.value_or(attachment.fileUrl));
}

QString QuoteLayout::pictureUrlOf(const Attachment& attachment) {
    // A resized address that is missing and one that is empty are treated alike. The optional is
    // read directly only after it has proved non-empty, so it holds a value there.
    return attachment.fileResizeUrl.value_or(QString()).isEmpty() ? attachment.fileUrl
                                                                  : *attachment.fileResizeUrl;
}

void QuoteLayout::paint(QPainter& painter, QPoint origin) const {
    // Covers a quote laid out at width 0, where there is nothing to draw.
    if (size_.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(origin);
    const BubbleCornerRadii corners =
        BubbleCornerRadii::circular(kQuoteRadius, kQuoteRadius, kQuoteRadius, kQuoteRadius);
    corners.fillWithBar(painter, QRectF(box_), look_.fill, BubbleLeftBar{look_.bar, kQuoteBar});
    painter.setPen(look_.name);
    sender_.draw(painter, senderRect_, true);
    if (quoted_.label) {
        // Font and pen are changed for the label only; the inner save keeps them from reaching the
        // glyph's painting.
        painter.save();
        painter.setFont(look_.textFont);
        painter.setPen(look_.text);
        painter.drawText(textRect_, labelFlags(labelText_) | Qt::AlignVCenter, labelText_);
        painter.restore();
    }
    // glyph_ is set only for a quote with an attachment, which is what allows the attachment to be
    // read below without a check.
    if (!glyph_.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(mediaRect_), kMediaRadius, kMediaRadius);
        painter.fillPath(path, look_.mediaFill);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool voice = quoted_.attachment->type == AttachmentType::audio;
        const int side = voice ? 20 : 22;
        const QRect glyph(mediaRect_.left() + (kMediaSize - side) / 2,
                          mediaRect_.top() + (kMediaSize - side) / 2, side, side);
        CommonSvg::paint(painter, glyph, glyph_, voice ? look_.mediaGlyph : QColor());
        painter.restore();
    }
    painter.restore();
}

QuoteLayout::Action QuoteLayout::hitTest(QPoint point, bool jumps) const {
    // `point` counts from the quote's corner. The gap below lies outside box_, so a press there
    // does not jump.
    return jumps && box_.contains(point) ? Action::jump : Action::none;
}

QuoteElement::QuoteElement(QuoteLayout quote, std::function<void()> onJump)
    : quote_(std::move(quote)), onJump_(std::move(onJump)) {
    // Gives the element its box's size from the start, before the host has placed it.
    placeAt(QPoint(0, 0));
}

void QuoteElement::placeAt(QPoint origin) {
    // Only the visible box becomes the element's rectangle; the gap below is left out of it.
    rect = quote_.boxRect().translated(origin);
}

// Subtracting the box's own corner gives back the origin passed to placeAt(), which is what
// QuoteLayout::paint() expects.
void QuoteElement::paint(QPainter& painter, const MessageRowLook&) const {
    // Laid out with the row's look already.
    quote_.paint(painter, rect.topLeft() - quote_.boxRect().topLeft());
}

void QuoteElement::press() {
    if (onJump_) {
        onJump_();
    }
}
