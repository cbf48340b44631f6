#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/domain/entities/message_mention.h"
#include "features/conversation/presentation/widgets/bubble/quote_layout.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppLocalizations;
class CommonCachedImage;
class ProviderContainer;

// The attachment a quote shows: the first one, if any.
std::optional<Attachment> replyQuoteAttachment(const QList<Attachment>& attachments);

// The quoted picture, 40 x 40 with rounded corners; a failed one shows its glyph on the box.
CommonCachedImage* makeReplyQuotePicture(ProviderContainer& container, const QString& url,
                                         const QColor& glyphColor, QWidget* parent);

// Picture address by user id of the quoted message's mentions that have one.
QHash<QString, QString> replyQuoteMentionProfiles(const QList<MessageMention>& mentions);

// The quoted text rendered as a preview (mentions as chips), or, when the text is empty or
// only the voice placeholder, a label naming the quoted attachment. The composer's reply
// banner shows it.
class ReplyQuoteBody : public QWidget {
    Q_OBJECT
public:
    ReplyQuoteBody(ProviderContainer& container, const QString& text,
                   const std::optional<Attachment>& attachment, int pixelSize, const QColor& color,
                   int maxLines, QHash<QString, QString> mentionProfiles,
                   QWidget* parent = nullptr);

    static std::optional<QString> mediaLabel(const AppLocalizations& texts,
                                             const std::optional<Attachment>& attachment) {
        return QuotedMessage::attachmentLabel(texts, attachment);
    }
    static bool showsText(const QString& text) { return QuotedMessage::showsText(text); }
    // What a reader sees: the label, or the text with mentions as names.
    QString shownText() const { return shown_; }
    bool showsLabel() const { return label_; }

private:
    QString shown_;
    bool label_ = false;
};

// The quoted attachment's 40 x 40 picture or glyph, in the composer's reply banner.
class ReplyQuoteMedia : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = QuoteLayout::kMediaSize;

    ReplyQuoteMedia(ProviderContainer& container, const Attachment& attachment,
                    QWidget* parent = nullptr);

    // The glyph shown (empty for a picture that has not failed).
    QString glyphPath() const { return glyph_; }
    // The cached picture, or null for a glyph box.
    QWidget* image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString glyph_;
    QWidget* image_ = nullptr;
};

class CommonCachedImage;
class DeltaTextView;
class ProviderContainer;
class QLayoutItem;
class QWidget;

// The quote at the top of a bubble as painted parts of the bubble's content: the quote's box
// (QuoteLayout, laid out at the width the host's layout gives it), a button jumping to the
// quoted message on a click, Enter or Space, named by the quoted sender and described by what
// is quoted; and the quoted text with its mention chips, drawn from a view of its own and read
// by screen readers as text. Only a quoted picture stays a control of the host, placed at the
// quote's picture box and letting clicks through.
class ReplyMessageWidget {
public:
    // `host` draws the quote; `changed`: the quoted text was drawn anew (its height may
    // differ), the host lays out again.
    ReplyMessageWidget(ProviderContainer& container, QWidget* host, const QString& senderName,
                       const QString& text, const QList<Attachment>& attachments,
                       std::function<void()> onJump, const QHash<QString, QString>& mentionProfiles,
                       std::function<void()> changed);
    ~ReplyMessageWidget();
    ReplyMessageWidget(const ReplyMessageWidget&) = delete;
    ReplyMessageWidget& operator=(const ReplyMessageWidget&) = delete;

    // A layout item standing for the quote in the host's box layout (owned by that layout).
    QLayoutItem* item();
    // The quote's elements, in reading order: the box, then the quoted text.
    void appendElements(std::vector<MessageLayoutElement*>& into) const;

    // The quote as laid out where it was placed (its own coordinates), and where it stands in
    // the host (the box and the gap below it).
    const QuoteLayout& quoteLayout() const;
    QRect area() const { return area_; }
    MessageLayoutElement* box() const;
    // The quoted text's part; null when the quote draws an attachment's label.
    MessageLayoutElement* textElement() const;
    // What a reader sees below the name.
    QString previewText() const { return quoted_.shownText; }
    bool showsLabel() const { return quoted_.label.has_value(); }
    // The shown sender name (elided) and where it is drawn, in the host.
    QString senderText() const { return quoteLayout().senderText(); }
    QRect senderRect() const { return quoteLayout().senderRect().translated(area_.topLeft()); }
    // The quoted picture; null for a glyph the quote draws, or without an attachment.
    CommonCachedImage* thumbnail() const;

    QSize sizeHint() const;
    QSize minimumSize() const;
    int heightForWidth(int width) const;
    // Lays the quote out at `area`'s width and places it there.
    void place(const QRect& area);
    // The host's font changed: measured and drawn again.
    void readFont();

private:
    class Box;
    class Text;
    class Slot;

    const QuoteLayout& laidOut(int width) const;
    const QuoteLayout& probe() const;
    void forgetLayouts();
    void textDrawn();

    QWidget* host_;
    QuotedMessage quoted_;
    std::function<void()> changed_;
    std::unique_ptr<DeltaTextView> text_;
    std::unique_ptr<Box> box_;
    std::unique_ptr<Text> textElement_;
    QPointer<CommonCachedImage> thumbnail_;
    QRect area_;
    // The host's layouts ask for the same few widths again and again.
    mutable std::array<QuoteLayout, 3> layouts_;
    mutable std::size_t next_ = 0;
    // At no width: what the size hints read (the shown name and label).
    mutable QuoteLayout probe_;
};
