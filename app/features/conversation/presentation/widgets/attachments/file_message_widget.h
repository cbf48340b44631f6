#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/widgets/attachment_download_indicator.h"
#include "features/conversation/domain/entities/chat_message.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;

// A file row of a message: type icon, name, size, and the download control (download,
// progress, saved). A click opens a saved copy or starts the download. A file marked as
// spotlight in a confidential conversation shows a lock instead of the control.
class FileMessageWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        Attachment attachment;
        bool isOwn = false;
        ChatMessage message;
        std::optional<QString> conversationId;
        std::optional<QString> slug;
    };

    FileMessageWidget(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return inputs_; }
    QString nameText() const;
    QString sizeText() const;
    // The download control, when it shows.
    AttachmentDownloadIndicator* downloadControl() const { return download_; }
    bool isLocked() const { return locked_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshControl();
    void refreshWatermark();

    ProviderContainer& container_;
    Inputs inputs_;
    QLabel* name_;
    QLabel* size_;
    QWidget* trailing_;
    QPointer<AttachmentDownloadIndicator> download_;
    QPointer<QWidget> watermark_;
    bool locked_ = false;
};
