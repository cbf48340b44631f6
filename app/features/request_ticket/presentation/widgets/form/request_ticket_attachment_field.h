#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class AttachmentUploadPreview;
class QLabel;
class QMimeData;
class RequestTicketFieldLabel;

namespace attachment_field {

// The dashed box files are picked from or dropped on: an upload glyph, "Drop your attachment
// here" and the browse hint, in the brand tint while files are dragged over it.
class Dropzone : public QWidget {
    Q_OBJECT
public:
    Dropzone(std::function<void()> onPick, std::function<void(const QStringList&)> onDrop,
             QWidget* parent = nullptr);

    bool isHovered() const { return dragging_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* hintLabel() const { return hint_; }
    // The local files among `mime`'s addresses, in their order; remote and non-file ones
    // are left out.
    static QStringList localPaths(const QMimeData* mime);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setDragging(bool dragging);
    void retranslate();

    std::function<void()> onPick_;
    std::function<void(const QStringList&)> onDrop_;
    bool dragging_ = false;
    QLabel* title_;
    QLabel* hint_;
};

} // namespace attachment_field

// Picking and dropping files for a ticket, a ticket task or a comment, with the files being
// uploaded listed below the drop zone.
class RequestTicketAttachmentField : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onPick;
        std::function<void(const QString& fileId)> onRemove;
        std::function<void(const QString& fileId)> onRetry;
        std::function<void(const QStringList& paths)> onDrop;
    };

    RequestTicketAttachmentField(QList<UploadedFile> files, Actions actions, bool showLabel,
                                 QWidget* parent = nullptr);

    // Null without the label.
    RequestTicketFieldLabel* label() const { return label_; }
    attachment_field::Dropzone* dropzone() const { return dropzone_; }
    // Null without files.
    AttachmentUploadPreview* preview() const { return preview_; }

private:
    RequestTicketFieldLabel* label_ = nullptr;
    attachment_field::Dropzone* dropzone_;
    AttachmentUploadPreview* preview_ = nullptr;
};
