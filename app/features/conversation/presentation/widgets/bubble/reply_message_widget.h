#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// The quoted reply at the top of a bubble: the quoted sender's name, a preview of the
// quoted text (or its attachment); a tap calls back (the page scrolls to the quote).
class ReplyMessageWidget : public QWidget {
    Q_OBJECT
public:
    ReplyMessageWidget(const QString& senderName, const QString& text,
                       const QList<Attachment>& attachments, std::function<void()> onTap,
                       QHash<QString, QString> mentionProfiles, QWidget* parent = nullptr);

    QString previewText() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString preview_;
    std::function<void()> onTap_;
};
