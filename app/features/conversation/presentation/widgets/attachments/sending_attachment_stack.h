#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ProviderContainer;

// The files of a message being sent: nothing for none; else up to 3 tiles of 150 px
// stacked 8 px apart in a square of 150 + 8 × (tiles − 1) px, with a count badge when
// there are more than 3. Pictures show their local file, other files their name.
class SendingAttachmentStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int tilePx = 150;
    static constexpr int offsetPx = 8;
    static constexpr int maxTiles = 3;

    SendingAttachmentStack(ProviderContainer& container, QList<Attachment> attachments,
                           QWidget* parent = nullptr);

    int tileCount() const { return int(tiles_.size()); }
    // The badge's text ("5"); empty without a badge.
    QString badgeText() const;
    // The side of the square the stack takes.
    static int sidePx(int tiles);

    QSize sizeHint() const override;

private:
    QList<Attachment> attachments_;
    QList<QWidget*> tiles_;
    class QLabel* badge_ = nullptr;
};
