#pragma once

#include "features/request_ticket/domain/entities/request_ticket_attachment.h"

#include <QList>
#include <QWidget>

class AttachmentDownloadIndicator;
class ElidedLabel;
class ProviderContainer;
class QLabel;
class QSpacerItem;

namespace attachment_list {

// What a tap on a tile does, in the order tested: a preview opens the viewer; without a server
// attachment nothing; a PDF, Word document, spreadsheet or video opens the document viewer;
// any other file is downloaded, or its saved copy revealed.
enum class TileAction { viewer, none, documentViewer, download };
TileAction tileActionOf(const RequestTicketAttachment& attachment);

// One attachment, 60 high on a tinted rounded box: the file-type icon, the name on one line,
// the size line when known, and the download state of an uploaded file.
class Tile : public QWidget {
    Q_OBJECT
public:
    Tile(ProviderContainer& container, RequestTicketAttachment attachment,
         QWidget* parent = nullptr);

    const RequestTicketAttachment& attachment() const { return attachment_; }
    TileAction action() const { return action_; }
    bool isTappable() const { return action_ != TileAction::none; }
    QString iconAsset() const { return icon_; }
    ElidedLabel* nameLabel() const { return name_; }
    // Null when the size is unknown.
    QLabel* sizeLabel() const { return size_; }
    // Null without a server attachment.
    AttachmentDownloadIndicator* downloadIndicator() const { return indicator_; }
    // Runs the tap's action.
    void activate();

    static constexpr int kHeight = 60;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ProviderContainer& container_;
    RequestTicketAttachment attachment_;
    TileAction action_;
    QString icon_;
    QSpacerItem* iconSlot_ = nullptr;
    ElidedLabel* name_;
    QLabel* size_ = nullptr;
    AttachmentDownloadIndicator* indicator_ = nullptr;
};

} // namespace attachment_list

// The attachments of a comment, a ticket or a task as a wrapping grid, 16 across and 12 down:
// two tiles a row at desktop size, each (width − 16) / 2 rounded down; one a row otherwise.
class RequestTicketAttachmentList : public QWidget {
    Q_OBJECT
public:
    RequestTicketAttachmentList(ProviderContainer& container,
                                QList<RequestTicketAttachment> attachments,
                                QWidget* parent = nullptr);

    const QList<attachment_list::Tile*>& tiles() const { return tiles_; }
    // The width each tile gets in `width`.
    int tileWidth(int width) const;

    static constexpr int kGapAcross = 16;
    static constexpr int kGapDown = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<attachment_list::Tile*> tiles_;
};
