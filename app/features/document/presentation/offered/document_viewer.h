#pragma once

#include "framework/state/provider.h"

#include <QByteArray>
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
    // Given the signed PDF's bytes when the user signs the document.
    std::function<void(QByteArray)> onReplaceDocument;
    std::function<void(QByteArray)> onSendSignedCopy;
};

// Opens a PDF, word document, spreadsheet or video. Until the viewer exists the file is
// downloaded, or its saved copy shown, where saving is allowed; otherwise nothing happens.
class DocumentViewerLauncher {
public:
    virtual ~DocumentViewerLauncher() = default;
    virtual void show(QWidget* context, ProviderContainer& container, const Attachment& attachment,
                      const DocumentViewerOptions& options);
};

extern const Provider<std::shared_ptr<DocumentViewerLauncher>> documentViewerLauncherProvider;

void showDocumentViewer(QWidget* context, ProviderContainer& container,
                        const Attachment& attachment, DocumentViewerOptions options = {});
