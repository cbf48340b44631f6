#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include <QList>
#include <QWidget>

#include <functional>

class InkIconButton;
class QLabel;
class QProgressBar;

// One attached file: its type icon, name, size, a cross that
// removes it, a progress bar while it uploads and "Retry" when it failed.
class ComposerFileCard : public QWidget {
    Q_OBJECT
public:
    ComposerFileCard(const UploadedFile& file, std::function<void(const QString&)> onRemove,
                     std::function<void(const QString&)> onRetry, QWidget* parent = nullptr);

    const UploadedFile& file() const { return file_; }
    QString sizeText() const;
    QWidget* removeButton() const;
    // Null unless the upload failed.
    QWidget* retryButton() const { return retry_; }
    // Null unless the file is uploading.
    QProgressBar* progressBar() const { return progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    UploadedFile file_;
    InkIconButton* remove_;
    QWidget* retry_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

// The grid of attached files: 4 columns on desktop windows, 2 otherwise, 8 px
// between cards in both directions.
class ComposerFilePreview : public QWidget {
    Q_OBJECT
public:
    ComposerFilePreview(std::function<void(const QString& id)> onRemove,
                        std::function<void(const QString& id)> onRetry, QWidget* parent = nullptr);

    void setFiles(const QList<UploadedFile>& files);
    QList<ComposerFileCard*> cards() const { return cards_; }
    int columns() const;

    static constexpr int kGap = 8;
    static constexpr int kCardHeight = 62;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::function<void(const QString&)> onRemove_;
    std::function<void(const QString&)> onRetry_;
    QList<ComposerFileCard*> cards_;
};
