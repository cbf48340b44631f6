#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/domain/entities/message_mention.h"
#include "features/conversation/presentation/widgets/bubble/quote_layout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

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

// Hosts the quote at the top of a bubble (QuoteLayout) in the bubble's widget tree: lays it out
// at the width it is given, paints it and calls back on a tap on it (the page scrolls to the
// quote). Its children are what the quote cannot paint: the quoted text with its mention chips
// and a quoted picture. Screen readers get the sender as its name, what is quoted as its
// description.
class ReplyMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbnailSize = QuoteLayout::kMediaSize;

    ReplyMessageWidget(ProviderContainer& container, const QString& senderName, const QString& text,
                       const QList<Attachment>& attachments, std::function<void()> onTap,
                       QHash<QString, QString> mentionProfiles, QWidget* parent = nullptr);
    ~ReplyMessageWidget() override;

    static std::optional<Attachment> quotedAttachment(const QList<Attachment>& attachments) {
        return replyQuoteAttachment(attachments);
    }

    // The quote as laid out at the widget's width.
    const QuoteLayout& quoteLayout() const;
    // What a reader sees below the name.
    QString previewText() const { return quoted_.shownText; }
    bool showsLabel() const { return quoted_.label.has_value(); }
    // The shown sender name (elided) and where it is drawn.
    QString senderText() const { return quoteLayout().senderText(); }
    QRect senderRect() const { return quoteLayout().senderRect(); }
    // The quoted text with its mention chips; null when the quote draws an attachment's label.
    QWidget* preview() const { return preview_; }
    // The quoted picture; null for a glyph the quote draws, or without an attachment.
    CommonCachedImage* thumbnail() const { return thumbnail_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QuoteLayout& laidOut(int width) const;
    void forgetLayouts();
    void placeChildren();

    std::function<void()> onTap_;
    QuotedMessage quoted_;
    QWidget* preview_ = nullptr;
    CommonCachedImage* thumbnail_ = nullptr;
    // The bubble's layouts ask for the same few widths again and again.
    mutable std::array<QuoteLayout, 3> layouts_;
    mutable std::size_t next_ = 0;
    // At no width: what the size hints read (the shown name and label), kept apart so asking
    // for them does not push out a width in use; made again when the look changes.
    const QuoteLayout& probe() const;
    mutable QuoteLayout probe_;
};
