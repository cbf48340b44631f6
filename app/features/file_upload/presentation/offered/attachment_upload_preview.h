#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class CommonInkWell;
class CommonSvg;
class ElidedLabel;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;

// What the preview reports and asks for; only onRemove and onRetry are required.
struct AttachmentUploadPreviewCallbacks {
    std::function<void(const QString& localId)> onRemove;
    std::function<void(const QString& localId)> onRetry;
    // Given: a dashed add tile ends the image strip.
    std::function<void()> onAddImages;
    // Given: a cross after the strip removes all images.
    std::function<void()> onClearImages;
    // Given: each file card shows the control it returns (parented to `parent`), if any.
    std::function<QWidget*(const UploadedFile& file, QWidget* parent)> lockControlFor;
};

// One 70 × 70 picture of the strip: veiled until its upload completed, with a progress bar
// while it waits or uploads, a retry mark after a failure, and a remove badge.
class AttachmentThumb : public QWidget {
public:
    static constexpr int kSide = 70;

    AttachmentThumb(const UploadedFile& file, const AttachmentUploadPreviewCallbacks& callbacks,
                    QWidget* parent);

    const UploadedFile& file() const { return file_; }
    bool showsVeil() const { return file_.uploadStatus != UploadStatus::completed; }
    bool decoded() const { return !image_.isNull(); }
    // Null unless pending or uploading.
    QProgressBar* progressBar() const { return progress_; }
    // Null unless failed.
    CommonInkWell* retryControl() const { return retry_; }
    CommonInkWell* removeBadge() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UploadedFile file_;
    QImage image_;
    QProgressBar* progress_ = nullptr;
    CommonInkWell* retry_ = nullptr;
    CommonInkWell* remove_ = nullptr;
};

// One non-image file: its icon, name, size, a progress bar while uploading, a retry
// mark after a failure, the composer's lock control and a remove cross.
class AttachmentFileCard : public QWidget {
public:
    AttachmentFileCard(const UploadedFile& file, const AttachmentUploadPreviewCallbacks& callbacks,
                       QWidget* parent);

    const UploadedFile& file() const { return file_; }
    QString nameText() const;
    QString sizeText() const;
    // Null unless uploading.
    QProgressBar* progressBar() const { return progress_; }
    CommonInkWell* retryControl() const { return retry_; }
    CommonInkWell* removeControl() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UploadedFile file_;
    ElidedLabel* name_ = nullptr;
    QLabel* size_ = nullptr;
    QProgressBar* progress_ = nullptr;
    CommonInkWell* retry_ = nullptr;
    CommonInkWell* remove_ = nullptr;
};

// The cards in rows: (width + 8) ÷ 188 columns, at least one and at most one per file,
// sharing the width with 8 between cards and rows.
class AttachmentFileGrid : public QWidget {
public:
    explicit AttachmentFileGrid(QWidget* parent);

    void setCards(QList<AttachmentFileCard*> cards);
    const QList<AttachmentFileCard*>& cards() const { return cards_; }
    int columns() const { return columnsFor(width(), cards_.size()); }
    double cardWidth() const { return cardWidthFor(width(), columns()); }

    static int columnsFor(int width, qsizetype fileCount);
    static double cardWidthFor(int width, int columns);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<AttachmentFileCard*> cards_;
};

// A composer's pending attachments above its input: images as a strip of thumbnails,
// other files as a grid of cards. It holds no state: every change of the queue hands it
// the whole list again.
class AttachmentUploadPreview : public QWidget {
public:
    static constexpr int kGap = 8;

    explicit AttachmentUploadPreview(AttachmentUploadPreviewCallbacks callbacks,
                                     QWidget* parent = nullptr);

    void setFiles(const QList<UploadedFile>& files);
    const QList<UploadedFile>& files() const { return files_; }

    QList<AttachmentThumb*> thumbs() const { return thumbs_; }
    QList<AttachmentFileCard*> cards() const { return grid_->cards(); }
    AttachmentFileGrid* fileGrid() const { return grid_; }
    QWidget* imageStrip() const { return strip_; }
    // Null unless the callbacks give them.
    CommonInkWell* addTile() const { return add_; }
    CommonInkWell* clearImagesControl() const { return clear_; }

private:
    void rebuild();

    AttachmentUploadPreviewCallbacks callbacks_;
    QList<UploadedFile> files_;
    QWidget* strip_ = nullptr;
    QScrollArea* stripScroll_ = nullptr;
    QWidget* stripRow_ = nullptr;
    QHBoxLayout* stripLayout_ = nullptr;
    QWidget* gap_ = nullptr;
    AttachmentFileGrid* grid_ = nullptr;
    QList<AttachmentThumb*> thumbs_;
    CommonInkWell* add_ = nullptr;
    CommonInkWell* clear_ = nullptr;
};
