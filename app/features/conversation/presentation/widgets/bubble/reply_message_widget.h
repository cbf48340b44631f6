#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/domain/entities/message_mention.h"
#include "features/conversation/presentation/widgets/bubble/quote_layout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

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
