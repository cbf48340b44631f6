/*
 * Builds the reader's control row from left to right: thumbnail rail button, page position,
 * stretch, zoom controls, export spinner and actions menu. The current page is read from the
 * container's provider, while the page count, the two callbacks and the exporting flag are kept
 * here. A provider change goes through showState() to the label; setActions() and setExporting()
 * go through rebuildMenu() to the menu. A language change runs both paths again through
 * retranslate().
 */
#include "features/document/presentation/widgets/pdf_toolbar.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_popup_menu_button.h"
#include "features/document/presentation/providers/pdf_viewer_notifier.h"
#include "features/document/presentation/widgets/pdf_viewer_toolbar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

PdfViewerToolbar::PdfViewerToolbar(ProviderContainer& container, int pageCount, QWidget* parent)
    : ReaderToolbar({}, parent), container_(container), pageCount_(pageCount) {
    setObjectName(QStringLiteral("pdfViewerToolbar"));
    rail_ = new ReaderToolbarButton(QStringLiteral("assets/icons/lucide/panel-left.svg"), QString(),
                                    [this] { container_.read(pdfViewerProvider).toggleRail(); });
    addControl(rail_);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("pdfPagePosition"));
    // As wide as its text while there is room; it may shrink below that on a narrow window.
    position_->setMinimumWidth(1);
    const AppThemeData& theme = ThemeController::themeOf(this);
    position_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.3}));
    QPalette palette = position_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.mutedText);
    position_->setPalette(palette);
    addControl(position_);
    addFlexibleSpace();
    zoom_ = new DocumentZoomControls(container_, QString(), this);
    addControl(zoom_);
    spinnerBox_ = new QWidget(this);
    auto* box = new QHBoxLayout(spinnerBox_);
    box->setContentsMargins(8, 0, 8, 0);
    spinner_ = new AppLoadingIndicator(20, 3, QColor(), spinnerBox_);
    box->addWidget(spinner_);
    spinnerBox_->hide();
    addControl(spinnerBox_);
    // The handler looks the callbacks up when an entry is chosen, so setActions() can replace them
    // without making a new button. Ids 0 and 1 must match the ones rebuildMenu() puts in the
    // entries.
    menu_ = new CommonPopupMenuButton<int>({}, [this](const int& action) {
        // A local copy, so the callable stays alive even if running it leads to setActions()
        // replacing the member.
        const std::function<void()> run = action == 0 ? onAddSignature_ : onExportPage_;
        if (run) {
            run();
        }
    });
    menu_->setParent(this);
    menu_->setObjectName(QStringLiteral("pdfReaderActions"));
    menu_->hide();
    addControl(menu_);
    container_.listen(pdfViewerProvider, this, [this](const PdfViewerState&) { showState(); });
    // Has to come last: it writes to the rail button, zoom controls, menu and position label,
    // which must exist by then.
    retranslate();
}

void PdfViewerToolbar::showState() {
    const PdfViewerState& state = container_.read(pdfViewerProvider).state();
    QString text = AppLocalizations::orEnglish(this).documentTexts().pdf_page_of();
    // currentPage counts from zero: on the first page of 12 it is 0, so {page} becomes 1 and
    // {count} becomes 12.
    text.replace(QStringLiteral("{page}"), QString::number(state.currentPage + 1));
    text.replace(QStringLiteral("{count}"), QString::number(pageCount_));
    position_->setText(text);
    position_->setAccessibleName(text);
}

void PdfViewerToolbar::setActions(std::function<void()> onAddSignature,
                                  std::function<void()> onExportPage) {
    onAddSignature_ = std::move(onAddSignature);
    onExportPage_ = std::move(onExportPage);
    rebuildMenu();
}

void PdfViewerToolbar::setExporting(bool exporting) {
    if (exporting_ == exporting) {
        return;
    }
    exporting_ = exporting;
    spinnerBox_->setVisible(exporting);
    rebuildMenu();
}

void PdfViewerToolbar::rebuildMenu() {
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    QList<CommonPopupMenuEntry<int>> entries;
    if (onAddSignature_) {
        entries.append(
            {0, texts.add_signature(), QStringLiteral("assets/icons/lucide/pencil.svg")});
    }
    if (onExportPage_) {
        // The last value turns false while an export runs. The entry itself stays in the list, so
        // the menu remains visible even when this is its sole action.
        entries.append({1, texts.export_page_as_png(),
                        QStringLiteral("assets/icons/lucide/image.svg"), std::nullopt,
                        !exporting_});
    }
    // The member is held as the non-template base; the cast is valid because the constructor
    // stores the int version of the button here.
    static_cast<CommonPopupMenuButton<int>*>(menu_)->setEntries(entries);
    menu_->setVisible(!entries.isEmpty());
    const QString name = AppLocalizations::orEnglish(this).message_more_actions();
    menu_->setToolTip(name);
    menu_->setAccessibleName(name);
}

void PdfViewerToolbar::retranslate() {
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    rail_->setName(texts.page_thumbnails());
    zoom_->setFitLabel(texts.fit_width());
    rebuildMenu();
    showState();
}

void PdfViewerToolbar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    ReaderToolbar::changeEvent(event);
}
