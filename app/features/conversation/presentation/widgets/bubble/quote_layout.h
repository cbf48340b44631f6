#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "features/conversation/presentation/widgets/bubble/shaped_text_lines.h"
#include "shared/theme/message_row_look.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class AppLocalizations;
class QPainter;

// What the quote of a message replied to shows.
struct QuotedMessage {
    QString senderName;
    // The quoted text as written (mention tokens and all); shown only when `label` is not.
    QString text;
    // The first attachment, if any.
    std::optional<Attachment> attachment;
    // Set when there is no text to show: the attachment's name or kind.
    std::optional<QString> label;
    // What a reader sees: the label, or the text with mentions as names.
    QString shownText;

    static QuotedMessage of(const AppLocalizations& texts, const QString& senderName,
                            const QString& text, const QList<Attachment>& attachments);
    // Whether the text is shown (not empty once trimmed, not the voice placeholder).
    static bool showsText(const QString& text);
    // "Image"; a file's, video's or unknown kind's name, else "File"; "Voice message";
    // nothing without an attachment.
    static std::optional<QString> attachmentLabel(const AppLocalizations& texts,
                                                  const std::optional<Attachment>& attachment);
};

// The quote at the top of a bubble, laid out at one width: the 3 px bar, the sender's name on
// one line (elided) over the quoted text (at most two lines) and, with an attachment, its
// 40 x 40 thumbnail on the left. It paints the box, the name, an attachment's label and glyph
// from the row's look; the quoted text with its mention chips and a picture thumbnail are drawn
// by whoever hosts them, into textRect() and mediaRect().
class QuoteLayout {
public:
    // What a click answers: the quote jumps to the message it quotes.
    enum class Action { none, jump };

    static constexpr int kMediaSize = 40;
    static constexpr int kTextLines = 2;
    // The room below the box, inside its size.
    static constexpr int kGapBelowPx = 6;

    QuoteLayout() = default;
    // `textHeightForWidth`: the height of the hosted quoted text at a width (unused for a
    // label, which the quote draws).
    QuoteLayout(QuotedMessage quoted, int width, const MessageRowLook& look,
                const std::function<int(int)>& textHeightForWidth = {});

    // The width that leaves `columnWidth` for the name and text.
    static int widthAround(int columnWidth, bool hasMedia);

    const QuotedMessage& quoted() const { return quoted_; }
    int width() const { return size_.width(); }
    QSize size() const { return size_; }
    bool uses(const MessageRowLook& look) const;

    // The shown sender name (elided) and where it is drawn.
    QString senderText() const { return sender_.text(); }
    QRect senderRect() const { return senderRect_; }
    // The shown name's own width.
    int senderWidth() const;
    // The quoted text's or the label's box.
    QRect textRect() const { return textRect_; }
    // The hosted text's height it was laid out with (0 for a label).
    int hostedTextHeight() const { return hostedTextHeight_; }
    bool showsLabel() const { return quoted_.label.has_value(); }
    // The label as drawn (elided to two lines' worth).
    QString labelText() const { return labelText_; }
    // The thumbnail's box; empty without an attachment.
    QRect mediaRect() const { return mediaRect_; }
    // The glyph of an attachment that is not a picture.
    static QString glyphFor(const Attachment& attachment);
    // The picture a quote shows of an image: its resized copy, else the image.
    static QString pictureUrlOf(const Attachment& attachment);
    // The glyph drawn on the thumbnail's box (empty for a picture or without an attachment).
    QString glyphPath() const { return glyph_; }
    // The rounded box, above the gap.
    QRect boxRect() const { return box_; }

    void paint(QPainter& painter, QPoint origin) const;
    // `point` in the quote's own coordinates: the box jumps (when `jumps`, a tap does anything),
    // the gap below it does not.
    Action hitTest(QPoint point, bool jumps = true) const;

    // Screen readers: the quoted sender; then what is quoted.
    QString accessibleName() const { return quoted_.senderName; }
    QString accessibleDescription() const { return quoted_.shownText; }

private:
    QuotedMessage quoted_;
    MessageRowLook::Quote look_;
    QSize size_;
    ShapedTextLines sender_;
    QString labelText_;
    QString glyph_;
    int hostedTextHeight_ = 0;
    QRect box_;
    QRect senderRect_;
    QRect textRect_;
    QRect mediaRect_;
};

// The quote as one element of a row: its rectangle is the box (the gap below it is the row's),
// and pressing it jumps to the quoted message. The quoted text and picture it leaves to the
// row stay where textRect() and mediaRect() say, offset as the box is.
class QuoteElement final : public MessageLayoutElement {
public:
    QuoteElement(QuoteLayout quote, std::function<void()> onJump);

    const QuoteLayout& quote() const { return quote_; }
    // Places the quote with its top left at `origin` in the host.
    void placeAt(QPoint origin);

    void paint(QPainter& painter, const MessageRowLook& look) const override;
    QString name() const override { return quote_.accessibleName(); }
    QString description() const override { return quote_.accessibleDescription(); }
    bool isPressable() const override { return bool(onJump_); }
    void press() override;

private:
    QuoteLayout quote_;
    std::function<void()> onJump_;
};
