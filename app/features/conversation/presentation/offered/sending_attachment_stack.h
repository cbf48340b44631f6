#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <QWidget>

class ProviderContainer;
class QLabel;

// The files of a message being sent: nothing for none; else up to 3 tiles of 150 px fanned
// 8 px apart in a square of 150 + 8 × (tiles − 1) px, the first file in front (lowest and
// furthest right) under the sending veil, and from two files a count badge "× n".
// Pictures show their local file or address, other files their type icon and extension.
class SendingAttachmentStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int tilePx = 150;
    static constexpr int offsetPx = 8;
    static constexpr int maxTiles = 3;
    static constexpr int fileIconPx = 40;

    SendingAttachmentStack(ProviderContainer& container, QList<Attachment> attachments,
                           bool isSending = true, QWidget* parent = nullptr);

    int tileCount() const { return int(tiles_.size()); }
    // Front first.
    const QList<QWidget*>& tiles() const { return tiles_; }
    // "× 5"; empty without a badge.
    QString badgeText() const;
    bool showsVeil() const { return veil_ != nullptr; }
    // The side of the square the stack takes.
    static int sidePx(int tiles);
    // "report.final.pdf" → "PDF"; empty for a name without a dot.
    static QString extensionLabel(const QString& fileName);

    QSize sizeHint() const override;

private:
    QWidget* buildTile(ProviderContainer& container, const Attachment& attachment);
    QWidget* buildFileTile(const Attachment& attachment);

    QList<Attachment> attachments_;
    QList<QWidget*> tiles_;
    QWidget* veil_ = nullptr;
    QLabel* badge_ = nullptr;
};
