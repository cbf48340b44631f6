/*
 * Builds the sheet that confirms removal of the Google Calendar link and keeps it in step with the
 * provider's state. A tap on the action starts disconnect() on the notifier, and the outcome comes
 * back through the listener to react(), which swaps the action for the spinner, shows an error or
 * closes the route. Labels are filled by retranslate(), both at construction and on a language
 * change. showGoogleCalendarDisconnectSheet() puts the widget into an adaptive side sheet and
 * waits for it.
 */
#include "features/calendar/presentation/widgets/google_calendar_disconnect_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The dashed red box; filled with the red at 4 % in the light theme only.
class DisableIntegrationBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red(GoogleCalendarDisconnectSheet::kDanger);
        // The theme is looked up on each paint, so a repaint after a theme change picks the right
        // look.
        if (!ThemeController::themeOf(this).isDark()) {
            QColor fill = red;
            fill.setAlphaF(0.04);
            QPainterPath shape;
            // The half-pixel inset puts the edge on pixel centres: a 300 by 80 box is filled from
            // 0.5, 0.5 to 299.5, 79.5.
            shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.fillPath(shape, fill);
        }
        DottedBorderPainter border;
        border.color = red;
        border.strokeWidth = 1;
        border.dashLength = 4;
        border.gapLength = 4;
        border.radius = 6;
        border.paint(painter, size());
    }
};

// Falls back to the English texts by way of orEnglish, so callers get a reference without a check
// of their own.
const EventCalendarTexts& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).eventCalendarTexts();
}

} // namespace

GoogleCalendarDisconnectSheet::GoogleCalendarDisconnectSheet(ProviderContainer& container,
                                                             QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("googleCalendarDisconnectSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(8);
    auto* top = new QHBoxLayout();
    top->addStretch(1);
    close_ = new AppFloatingCloseButton([this] { Route::closeRouteOf(this); }, this);
    close_->setObjectName(QStringLiteral("googleCalendarDisconnectClose"));
    top->addWidget(close_);
    column->addLayout(top);

    auto* box = new DisableIntegrationBox(this);
    box->setObjectName(QStringLiteral("googleCalendarDisableBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(6);
    auto* headingRow = new QHBoxLayout();
    headingRow->setSpacing(8);
    headingRow->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 18, 18, QColor(kDanger)));
    heading_ = new QLabel(box);
    heading_->setObjectName(QStringLiteral("googleCalendarDisableHeading"));
    heading_->setWordWrap(true);
    heading_->setFont(AppTheme::font(theme, appTextTheme(this).bodyMediumBold));
    // Both text roles are set, and the same palette is reused for the action's label further down.
    QPalette red = heading_->palette();
    red.setColor(QPalette::WindowText, QColor(kDanger));
    red.setColor(QPalette::ButtonText, QColor(kDanger));
    heading_->setPalette(red);
    headingRow->addWidget(heading_, 1);
    texts->addLayout(headingRow);
    body_ = new QLabel(box);
    body_->setObjectName(QStringLiteral("googleCalendarDisableBody"));
    body_->setWordWrap(true);
    body_->setFont(AppTheme::font(theme, appTextTheme(this).bodySmall));
    texts->addWidget(body_);
    row->addLayout(texts, 1);

    disconnectLabel_ = new QLabel;
    disconnectLabel_->setFont(AppTheme::font(theme, appTextTheme(this).bodyMediumSemiBold));
    disconnectLabel_->setPalette(red);
    disconnect_ = new CommonInkWell(disconnectLabel_, {}, box);
    disconnect_->setObjectName(QStringLiteral("googleCalendarDisconnect"));
    disconnect_->setBorderRadius(6);
    disconnect_->setPadding(QMargins(8, 6, 8, 6));
    disconnect_->setCursor(Qt::PointingHandCursor);
    disconnect_->setHoverColor(QColor(kDanger));
    // The task is dropped on purpose: success and failure both arrive as state changes in react().
    disconnect_->setOnTap([this] {
        QCoro::Task<void> unlinking = container_.read(googleCalendarProvider).disconnect();
        Q_UNUSED(unlinking);
    });
    row->addWidget(disconnect_, 0, Qt::AlignVCenter);
    spinner_ = new AppLoadingIndicator(16, 2, QColor(kDanger), box);
    spinner_->setObjectName(QStringLiteral("googleCalendarDisconnecting"));
    // Action and spinner share one place in the row, and the action is the one shown at first.
    spinner_->hide();
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    column->addWidget(box);
    column->addStretch(1);

    // Has to run after the labels, the action and the spinner exist, because it writes to them
    // without null checks.
    retranslate();
    // Records the starting point before listening. A sheet opened without a link starts at false,
    // so it does not close at once with a message about a link being removed.
    wasConnected_ = container_.read(googleCalendarProvider).state().isConnected();
    container_.listen(googleCalendarProvider, this,
                      [this](const GoogleCalendarState& next) { react(next); });
    // Applies the state that is already there, for example showing the spinner when an unlink is
    // under way as the sheet opens.
    react(container_.read(googleCalendarProvider).state());
}

void GoogleCalendarDisconnectSheet::react(const GoogleCalendarState& state) {
    // Further state changes can arrive while the route is closing; they must not show the toast or
    // close the route twice.
    if (closing_) {
        return;
    }
    const bool connected = state.isConnected();
    // Only the step from connected to not connected closes the sheet. With true then false it
    // closes; with false then false it stays open.
    if (wasConnected_ && !connected) {
        // Set before the toast and the close, so a state change they trigger finds it already
        // true.
        closing_ = true;
        AppToast::show(textsOf(this).gc_disconnected());
        Route::closeRouteOf(this);
        return;
    }
    wasConnected_ = connected;
    // Compared with the last error handled, so a state change for another reason does not repeat
    // the toast.
    if (state.error != shownError_) {
        shownError_ = state.error;
        if (state.error) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *state.error),
                           AppToast::Options{.isError = true});
            // Forgotten before clearError(), because the cleared state can come back into this
            // method through the listener and must compare equal to "no error". It also lets the
            // same text be shown again after a second failed attempt. The visibility update is
            // left to that later pass, hence the return.
            shownError_.reset();
            container_.read(googleCalendarProvider).clearError();
            return;
        }
    }
    // While unlinking the spinner stands in the action's place and nothing reacts.
    const bool busy = state.isDisconnecting;
    // Read before hiding, since a hidden widget loses the keyboard focus.
    const bool hadFocus = disconnect_->hasFocus();
    disconnect_->setVisible(!busy);
    spinner_->setVisible(busy);
    // Moves the focus to the spinner, so it does not jump to some other widget while the request
    // runs.
    if (hadFocus && busy) {
        spinner_->setFocus();
    }
}

void GoogleCalendarDisconnectSheet::retranslate() {
    const EventCalendarTexts& texts = textsOf(this);
    heading_->setText(texts.gc_disable_integration());
    body_->setText(texts.gc_disconnect_body());
    disconnectLabel_->setText(texts.gc_disconnect());
    // The accessible names are set here too, so they follow the language together with the visible
    // texts.
    disconnect_->setAccessibleName(texts.gc_disconnect());
    spinner_->setAccessibleName(texts.gc_disconnecting());
}

void GoogleCalendarDisconnectSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event to widgets when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

QCoro::Task<void> showGoogleCalendarDisconnectSheet(QWidget* context,
                                                    ProviderContainer& container) {
    // Created without a parent, then handed to the side sheet that presents it.
    auto* sheet = new GoogleCalendarDisconnectSheet(container);
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(
        context, sheet, {.desktopWidth = 420, .mobileHeightFactor = 0.34, .sheetBorderRadius = 16});
    co_await shown;
}
