#include "features/document/presentation/offered/document_viewer.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/document/domain/document_kind.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"

#include "framework/state/provider_container.h"

void DocumentViewerLauncher::show(QWidget* context, ProviderContainer& container,
                                  const Attachment& attachment,
                                  const DocumentViewerOptions& options) {
    switch (resolveDocumentKind(attachment.fileName.value_or(QString()), attachment.fileUrl)) {
    case DocumentKind::pdf:
    case DocumentKind::unsupported:
        openDocumentViewerDialog(context, container, attachment, options);
        return;
    case DocumentKind::wordDocument:
    case DocumentKind::spreadsheet:
    case DocumentKind::video:
        break;
    }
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
