#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;

// The quoted reply at the top of a bubble: the quoted sender's name, a preview of the
// quoted text (or its attachment) and, when the quote carries an attachment, its 40 px
// thumbnail; a tap calls back (the page scrolls to the quote).
class ReplyMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbnailSize = 40;

    ReplyMessageWidget(ProviderContainer& container, const QString& senderName, const QString& text,
                       const QList<Attachment>& attachments, std::function<void()> onTap,
                       QHash<QString, QString> mentionProfiles, QWidget* parent = nullptr);

    // The attachment the quote shows a thumbnail of: the first one, if any.
    static std::optional<Attachment> quotedAttachment(const QList<Attachment>& attachments);

    QString previewText() const { return preview_; }
    // The thumbnail control (a cached image or a glyph box); null without an attachment.
    QWidget* thumbnail() const { return thumbnail_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildThumbnail(ProviderContainer& container, const Attachment& attachment);

    QString preview_;
    std::function<void()> onTap_;
    QWidget* thumbnail_ = nullptr;
};
