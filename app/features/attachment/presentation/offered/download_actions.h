#pragma once

#include <QCoroTask>
#include <QString>

class ProviderContainer;
class QWidget;
struct Attachment;

// Starts the attachment's download as the user's own request, or shows the saved copy
// in the file manager when there is one. `context` gives the language of texts.
void downloadOrRevealAttachment(QWidget* context, ProviderContainer& container,
                                const Attachment& attachment);
// Shows the saved file in the file manager; when that fails, says "Could not open
// folder" and checks the saved path again (a deleted file turns back into a download).
QCoro::Task<void> revealSavedAttachment(QWidget* context, ProviderContainer& container,
                                        Attachment attachment, QString savedPath);
// "File download failed" with the error's resolved message, or "Unexpected error
// occurred" when it is empty.
void showAttachmentDownloadFailureToast(QWidget* context, const QString& error);
