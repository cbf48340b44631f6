#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/document/domain/document_kind.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;

// A file card of a message on a bordered box: the extension's icon, the name (or "File")
// cut with an ellipsis, the size, the confidential badge on a spotlight document of a
// confidential conversation, and the download control where it applies. A click opens a
// PDF, word document, spreadsheet or video in the document viewer (where a PDF can be
// signed: written back over one's own message, or sent as a reply to another member's),
// and downloads or reveals any other file. A purged file is the cleaned-up chip instead.
class FileMessageWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        Attachment attachment;
        bool isOwn = false;
        std::optional<ChatMessage> message;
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
    bool showsConfidentialBadge() const { return badge_ != nullptr; }
    bool isCleanedUp() const { return cleanedUp_; }
    DocumentKind kind() const;
    bool isPreviewable() const;
    // Signing can write back: a message, its conversation id and slug are known.
    bool canWriteBack() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshControl();
    void refreshWatermark();
    void open();

    ProviderContainer& container_;
    Inputs inputs_;
    QLabel* name_ = nullptr;
    QLabel* size_ = nullptr;
    QWidget* trailing_ = nullptr;
    QPointer<AttachmentDownloadIndicator> download_;
    QPointer<QWidget> watermark_;
    QPointer<QWidget> badge_;
    bool locked_ = false;
    bool cleanedUp_ = false;
};
