/*
 * Tracks the current page and the thumbnail rail of the PDF on show, notifying of a page only when
 * it differs from the current one.
 */
#include "features/document/presentation/providers/pdf_viewer_notifier.h"

#include "framework/state/provider_container.h"

void PdfViewerNotifier::showPage(int page) {
    if (state().currentPage != page) {
        setState(state().copyWith(page));
    }
}

PdfViewerState PdfViewerNotifier::toggleRail() {
    // The empty first argument keeps the current page.
    setState(state().copyWith(std::nullopt, !state().isRailOpen));
    return state();
}

PdfViewerState PdfViewerNotifier::build(Ref&) {
    return {};
}

const NotifierProvider<PdfViewerNotifier> pdfViewerProvider({.name = "pdfViewer",
                                                             .autoDispose = true});
