#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/domain/entities/message_mention.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class ProviderContainer;
class ReplySenderText;

// The attachment a quote shows: the first one, if any.
std::optional<Attachment> replyQuoteAttachment(const QList<Attachment>& attachments);

// Picture address by user id of the quoted message's mentions that have one.
QHash<QString, QString> replyQuoteMentionProfiles(const QList<MessageMention>& mentions);

// The quoted text rendered as a preview (mentions as chips), or, when the text is empty or
// only the voice placeholder, a label naming the quoted attachment.
class ReplyQuoteBody : public QWidget {
    Q_OBJECT
public:
    ReplyQuoteBody(ProviderContainer& container, const QString& text,
                   const std::optional<Attachment>& attachment, int pixelSize, const QColor& color,
                   int maxLines, QHash<QString, QString> mentionProfiles,
                   QWidget* parent = nullptr);

    // "Image"; a file's, video's or unknown kind's name, else "File"; "Voice message";
    // nothing without an attachment.
    static std::optional<QString> mediaLabel(const AppLocalizations& texts,
                                             const std::optional<Attachment>& attachment);
    // Whether the text is shown (not empty once trimmed, not the voice placeholder).
    static bool showsText(const QString& text);
    // What a reader sees: the label, or the text with mentions as names.
    QString shownText() const { return shown_; }
    bool showsLabel() const { return label_; }

private:
    QString shown_;
    bool label_ = false;
};

// The quoted attachment's 40 x 40 picture or glyph.
class ReplyQuoteMedia : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 40;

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

// The quoted reply at the top of a bubble: the quoted sender's name (drawn by the quote,
// which screen readers get as its name) over the quoted text or attachment label and, when
// the quote carries an attachment, its thumbnail; a tap calls back (the page scrolls to the
// quote).
class ReplyMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbnailSize = ReplyQuoteMedia::kSize;

    ReplyMessageWidget(ProviderContainer& container, const QString& senderName, const QString& text,
                       const QList<Attachment>& attachments, std::function<void()> onTap,
                       QHash<QString, QString> mentionProfiles, QWidget* parent = nullptr);
    ~ReplyMessageWidget() override;

    static std::optional<Attachment> quotedAttachment(const QList<Attachment>& attachments) {
        return replyQuoteAttachment(attachments);
    }

    // What a reader sees below the name, as ReplyQuoteBody tells it.
    QString previewText() const { return shown_; }
    bool showsLabel() const { return label_; }
    // The shown sender name (elided) and where it is drawn.
    QString senderText() const;
    QRect senderRect() const;
    // The quoted text (a preview with mention chips) or the attachment label.
    QWidget* preview() const { return preview_; }
    // The thumbnail control (a cached image or a glyph box); null without an attachment.
    QWidget* thumbnail() const;
    ReplyQuoteMedia* media() const { return media_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyFont();

    std::function<void()> onTap_;
    QString senderName_;
    // Owned by the quote's layout.
    ReplySenderText* sender_ = nullptr;
    QWidget* preview_ = nullptr;
    QString shown_;
    bool label_ = false;
    ReplyQuoteMedia* media_ = nullptr;
};
