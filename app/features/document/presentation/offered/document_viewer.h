#pragma once

#include "core/types/result.h"
#include "framework/state/provider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;
class QWidget;
struct Attachment;

struct DocumentViewerOptions {
    bool allowSave = true;
    // The signed-in user's name drawn over a confidential document.
    std::optional<QString> watermarkText;
    bool spotlightOnly = false;
    // Given the signed PDF's bytes when the user signs the document; the outcome is the
    // message the signing controls show on failure.
    using SignedCopy = std::function<QCoro::Task<Result<>>(QByteArray)>;
    // Puts the signed copy in place of the attachment for everyone.
    SignedCopy onReplaceDocument;
    // Sends the signed copy as a reply, the attachment unchanged.
    SignedCopy onSendSignedCopy;
};

// Opens a file attachment for reading: every kind opens the viewer dialog over the whole
// window (a file that cannot be previewed says so there).
class DocumentViewerLauncher {
public:
    virtual ~DocumentViewerLauncher() = default;
    virtual void show(QWidget* context, ProviderContainer& container, const Attachment& attachment,
                      const DocumentViewerOptions& options);
};

extern const Provider<std::shared_ptr<DocumentViewerLauncher>> documentViewerLauncherProvider;

// Completes once the dialog it showed has closed; at once when nothing was shown over the
// window (no window to show it in). Callers that do not
// wait may drop the task.
QCoro::Task<> showDocumentViewer(QWidget* context, ProviderContainer& container,
                                 const Attachment& attachment, DocumentViewerOptions options = {});
