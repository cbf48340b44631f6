/*
 * Opens the viewer dialog through a replaceable launcher and lets a caller wait until it closes.
 */
#include "features/document/presentation/offered/document_viewer.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>

void DocumentViewerLauncher::show(QWidget* context, ProviderContainer& container,
                                  const Attachment& attachment,
                                  const DocumentViewerOptions& options) {
    openDocumentViewerDialog(context, container, attachment, options);
}

const Provider<std::shared_ptr<DocumentViewerLauncher>>
    documentViewerLauncherProvider([](Ref&) { return std::make_shared<DocumentViewerLauncher>(); },
                                   {.name = "documentViewerLauncher"});

QCoro::Task<> showDocumentViewer(QWidget* context, ProviderContainer& container,
                                 const Attachment& attachment, DocumentViewerOptions options) {
    // The launcher pushes the dialog at once; whatever it put on top is what closing waits for.
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    // The launcher returns nothing, so the top route is compared before and after the call. If it
    // is unchanged, or there is no navigator, nothing was shown and the task ends at once.
    Route* below = navigator ? navigator->currentRoute() : nullptr;
    container.read(documentViewerLauncherProvider)->show(context, container, attachment, options);
    Route* shown = navigator ? navigator->currentRoute() : nullptr;
    if (!shown || shown == below) {
        co_return;
    }
    // Neither the attachment reference nor the context is used beyond this point, so they need not
    // outlive the wait.
    co_await shown->result();
}
