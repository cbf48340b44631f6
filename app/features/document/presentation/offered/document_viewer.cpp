#include "features/document/presentation/offered/document_viewer.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/offered/download_actions.h"

#include "framework/state/provider_container.h"

void DocumentViewerLauncher::show(QWidget* context, ProviderContainer& container,
                                  const Attachment& attachment,
                                  const DocumentViewerOptions& options) {
    if (options.allowSave) {
        downloadOrRevealAttachment(context, container, attachment);
    }
}

const Provider<std::shared_ptr<DocumentViewerLauncher>>
    documentViewerLauncherProvider([](Ref&) { return std::make_shared<DocumentViewerLauncher>(); },
                                   {.name = "documentViewerLauncher"});

void showDocumentViewer(QWidget* context, ProviderContainer& container,
                        const Attachment& attachment, DocumentViewerOptions options) {
    container.read(documentViewerLauncherProvider)->show(context, container, attachment, options);
}
