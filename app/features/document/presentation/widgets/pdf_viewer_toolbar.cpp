/*
 * Shows the shared zoom level and offers buttons to step it up, step it down or reset it. The zoom
 * itself lives in the documentZoomProvider notifier: a click calls the notifier, its state change
 * comes back through the listener, and show() updates the label and the buttons. Apart from that
 * loop, theme and language changes refresh fonts, colours and names, and an event filter on the
 * top-level window decides whether the percentage has room.
 */
#include "features/document/presentation/widgets/pdf_viewer_toolbar.h"

#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/widgets/reader_toolbar.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

DocumentZoomNotifier& zoomOf(ProviderContainer& container) {
    return container.read(documentZoomProvider);
}

} // namespace

DocumentZoomControls::DocumentZoomControls(ProviderContainer& container, const QString& fitLabel,
                                           QWidget* parent)
    : QWidget(parent), container_(container) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The three buttons start without an action and so disabled; the show() call further down
    // gives them one where the zoom allows it.
    zoomOut_ = new ReaderToolbarButton(QStringLiteral("assets/icons/lucide/zoom-out.svg"),
                                       QString(), {}, this);
    percent_ = new QLabel(this);
    // A fixed width keeps the buttons beside the label from shifting when the text goes from, say,
    // 90% to 100%.
    percent_->setFixedWidth(44);
    percent_->setAlignment(Qt::AlignCenter);
    zoomIn_ = new ReaderToolbarButton(QStringLiteral("assets/icons/lucide/zoom-in.svg"), QString(),
                                      {}, this);
    reset_ = new ReaderToolbarButton(QStringLiteral("assets/icons/lucide/maximize-2.svg"), fitLabel,
                                     {}, this);
    row->addWidget(zoomOut_);
    row->addWidget(percent_);
    row->addWidget(zoomIn_);
    row->addWidget(reset_);
    container_.listen(documentZoomProvider, this, [this](const DocumentZoomState& state) {
        const double zoom = state.zoom;
        // Two comparisons, despite the spacing: zoom below maxZoom, then zoom above minZoom, in
        // the order Shown expects. At maxZoom this gives false for zooming in and, as long as
        // minZoom is lower, true for zooming out.
        show({zoom, zoom<DocumentZoomNotifier::maxZoom, zoom> DocumentZoomNotifier::minZoom,
              zoom != 1.0});
    });
    const double zoom = zoomOf(container_).state().zoom;
    show({zoom, zoom<DocumentZoomNotifier::maxZoom, zoom> DocumentZoomNotifier::minZoom,
          zoom != 1.0});
    restyle();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
    retranslate();
    followWindowSize();
}

QString DocumentZoomControls::percentText(double zoom) {
    // std::round takes halves away from zero: 112.5 is 113.
    return QString::number(static_cast<long long>(std::round(zoom * 100))) + QLatin1Char('%');
}

void DocumentZoomControls::show(const Shown& shown) {
    // Skips rebuilding the actions when nothing changed. shown_ starts with a zoom of -1.0, which
    // no real zoom equals, so the constructor's first call gets through.
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    const auto [zoom, canZoomIn, canZoomOut, canReset] = shown;
    // The actions capture this pointer by value, so the container has to outlive the buttons.
    ProviderContainer* container = &container_;
    // An empty function is what disables the button, see ReaderToolbarButton::setAction().
    zoomOut_->setAction(canZoomOut
                            ? std::function<void()>([container] { zoomOf(*container).zoomOut(); })
                            : std::function<void()>());
    zoomIn_->setAction(canZoomIn
                           ? std::function<void()>([container] { zoomOf(*container).zoomIn(); })
                           : std::function<void()>());
    reset_->setAction(canReset ? std::function<void()>([container] { zoomOf(*container).reset(); })
                               : std::function<void()>());
    percent_->setText(percentText(zoom));
    percent_->setAccessibleName(AppLocalizations::orEnglish(this).documentTexts().zoom_level() +
                                QStringLiteral(" ") + percent_->text());
}

void DocumentZoomControls::setFitLabel(const QString& fitLabel) {
    reset_->setName(fitLabel);
}

// Leaves the reset button alone: its name belongs to the owner, which must pass a new one to
// setFitLabel() after a language change.
void DocumentZoomControls::retranslate() {
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    zoomOut_->setName(texts.zoom_out());
    zoomIn_->setName(texts.zoom_in());
    percent_->setAccessibleName(texts.zoom_level() + QStringLiteral(" ") + percent_->text());
}

void DocumentZoomControls::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    percent_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.3}));
    QPalette palette = percent_->palette();
    palette.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
    percent_->setPalette(palette);
}

void DocumentZoomControls::followWindowSize() {
    percent_->setVisible(ScreenSizeUtil::isDesktopSize(this));
}

void DocumentZoomControls::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* top = window();
    // The top-level window can differ from the one seen at the last show, for instance after the
    // toolbar was put into another parent. The filter then moves along, so that resizes of the
    // current window are the ones followed.
    if (top != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = top;
        watchedWindow_->installEventFilter(this);
    }
    followWindowSize();
}

bool DocumentZoomControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        followWindowSize();
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentZoomControls::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        // restyle() sets the palette of the child label, not of this widget, so it does not lead
        // back into this branch.
        restyle();
    }
    QWidget::changeEvent(event);
}
