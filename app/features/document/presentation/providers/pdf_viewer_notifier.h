#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <optional>

// Where the reader of the PDF on show is: its current page and whether the thumbnail rail
// is open.
struct PdfViewerState {
    // 0-based.
    int currentPage = 0;
    bool isRailOpen = false;

    PdfViewerState copyWith(std::optional<int> currentPage,
                            std::optional<bool> isRailOpen = std::nullopt) const {
        return {currentPage.value_or(this->currentPage), isRailOpen.value_or(this->isRailOpen)};
    }
    bool operator==(const PdfViewerState&) const = default;
};

class PdfViewerNotifier : public Notifier<PdfViewerState> {
public:
    void showPage(int page);
    // Returns the new state.
    PdfViewerState toggleRail();

protected:
    PdfViewerState build(Ref& ref) override;
};

// Auto-disposed: every newly opened PDF starts on page 0 with the rail closed.
extern const NotifierProvider<PdfViewerNotifier> pdfViewerProvider;
