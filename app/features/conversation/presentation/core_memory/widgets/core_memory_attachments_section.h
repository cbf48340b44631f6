#pragma once

#include "features/attachment/domain/entities/attachment_model.h"

#include <QList>
#include <QString>
#include <QWidget>

class ProviderContainer;

// A core memory's attachments under a small title: pictures, voice clips and file cards as
// another member's message shows them.
class CoreMemoryAttachmentsSection : public QWidget {
    Q_OBJECT
public:
    CoreMemoryAttachmentsSection(ProviderContainer& container, QString title,
                                 QList<AttachmentModel> attachments, QWidget* parent = nullptr);

    // The view of one attachment, by its type (also the page's bubbles).
    static QWidget* buildAttachment(ProviderContainer& container, const Attachment& attachment,
                                    QWidget* parent);
};
