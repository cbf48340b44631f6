#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"

#include <QColor>
#include <QWidget>

class ProviderContainer;
class QTimer;

// The download control of a file, audio or video attachment: a download icon; while
// downloading a ring with its percentage (tap pauses, tap again resumes); once saved a
// folder icon that reveals the file.
class AttachmentDownloadIndicator : public QWidget {
    Q_OBJECT
public:
    enum class Look { idle, saved, running, paused };

    AttachmentDownloadIndicator(ProviderContainer& container, Attachment attachment, QColor color,
                                QWidget* parent = nullptr);

    Look look() const;
    // "42%" while a ring shows; empty otherwise.
    QString percentText() const;
    // 100 × fraction clamped to 0–100, its fraction part dropped, then "%".
    static QString percentLabel(double fraction);
    // The ring spins without a value (unknown length, not paused).
    bool isIndeterminate() const;
    const FileDownloadState& downloadState() const { return state_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const FileDownloadState& state);
    void retranslate();

    ProviderContainer& container_;
    Attachment attachment_;
    QColor color_;
    FileDownloadState state_;
    QTimer* spin_ = nullptr;
    int spinAngle_ = 0;
};
