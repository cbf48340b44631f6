/*
 * Shows the list of minutes, with the detail panel beside it on desktop, or an empty state when a
 * finished load brought nothing. Two flags, desktop_ and empty_, decide the form: resizeEvent()
 * flips the first, the list listener watches for a change in the second, and either one leads to
 * rebuild(), which replaces the bar and the body as a whole. The page also keeps the selected id
 * alive by listening to it, and sets the initial selection from the event loop after construction.
 */
#include "features/meeting_minute/presentation/pages/meeting_minute_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_empty_state.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_action.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_header.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_panel.h"
#include "features/meeting_minute/presentation/widgets/template_panel_divider.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The 8-px space after the app bar's last action.
class MeetingMinuteBarGap final : public QWidget {
public:
    QSize sizeHint() const override { return {8, 8}; }
};

} // namespace

namespace meeting_minute {

MeetingMinutePage::MeetingMinutePage(ProviderContainer& container,
                                     std::optional<QString> initialMinuteId, QWidget* parent)
    : QWidget(parent), container_(container), initialMinuteId_(std::move(initialMinuteId)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("meetingMinutePage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setAutoFillBackground(true);
    applyThemeColors();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinutePage::applyThemeColors);
    // The selection lives as long as something watches it: the page holds it, so leaving
    // the page drops it.
    container_.listen(meetingMinuteSelectedIdProvider, this, [] {});
    // Only the empty flag matters here; the list panel follows the rest.
    container_.listen(meetingMinuteListNotifierProvider, this, [this] {
        // The list state can change often, so the page is rebuilt only when the flag flips. While
        // the first load runs with no minutes readEmpty() is false and the list panel shows; if
        // the load ends with none it turns true and the empty state takes its place.
        if (readEmpty() != empty_) {
            rebuild();
        }
    });
    // Not yet in a window: the active one tells the size the page is about to get.
    desktop_ = ScreenSizeUtil::isDesktopSize(parentWidget() ? this : nullptr);
    // desktop_ has to be set before this call, because rebuild() and buildBody() read the flag and
    // don't measure the page themselves.
    rebuild();
    if (initialMinuteId_) {
        // A zero timer runs once control is back in the event loop, after the constructor has
        // returned. With the page as its context it is dropped if the page is destroyed first, and
        // the check covers a container disposed of in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (!container_.isDisposed()) {
                container_.read(meetingMinuteSelectedIdProvider).set(initialMinuteId_);
            }
        });
    }
}

MeetingMinutePage::~MeetingMinutePage() = default;

// Having no minutes is not enough: while loading or after an error the result is false, so the
// list panel stays in charge of those states.
bool MeetingMinutePage::readEmpty() const {
    const MeetingMinuteListState& state =
        container_.read(meetingMinuteListNotifierProvider).state();
    return state.minutes.isEmpty() && !state.isLoading && !state.error.has_value();
}

void MeetingMinutePage::applyThemeColors() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, appColors(this).pageBg);
    setPalette(palette);
}

void MeetingMinutePage::rebuild() {
    if (container_.isDisposed()) {
        return;
    }
    empty_ = readEmpty();
    // The bar and the body cover the whole page. list_ and detail_ need no removal of their own:
    // they are children of the body, or, below desktop size, the list is the body itself.
    for (QWidget* old : {static_cast<QWidget*>(bar_), body_}) {
        if (old) {
            old->hide();
            layout_->removeWidget(old);
            old->deleteLater();
        }
    }
    // Cleared because buildBody() sets list_ and detail_ only in the forms that have them;
    // otherwise the accessors would hand out widgets that are about to be deleted.
    bar_ = nullptr;
    list_ = nullptr;
    detail_ = nullptr;
    if (!desktop_) {
        bar_ = new CommonAppBar(
            AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_meeting_minutes());
        bar_->setContainer(&container_);
        auto* gap = new MeetingMinuteBarGap;
        bar_->setActions({new MeetingMinuteFilterAction(container_), gap});
        layout_->addWidget(bar_);
    }
    body_ = buildBody();
    layout_->addWidget(body_, 1);
}

// Four outcomes: empty below desktop size gives the empty state alone, and empty on desktop puts
// the 360-px list header above it. With minutes, the list alone is the body below desktop size,
// while on desktop it sits in a row with the divider and the detail panel.
QWidget* MeetingMinutePage::buildBody() {
    if (empty_) {
        if (!desktop_) {
            return new MeetingMinuteEmptyState;
        }
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new MeetingMinuteListHeader(container_);
        header->setFixedWidth(360);
        column->addWidget(header);
        column->addWidget(new MeetingMinuteEmptyState, 1);
        return body;
    }
    list_ = new MeetingMinuteListPanel(container_);
    if (!desktop_) {
        return list_;
    }
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list_->setFixedWidth(360);
    row->addWidget(list_);
    row->addWidget(new TemplatePanelDivider);
    detail_ = new MeetingMinuteDetailPanel(container_);
    row->addWidget(detail_, 1);
    return body;
}

void MeetingMinutePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        desktop_ = !desktop_;
        rebuild();
    }
}

void MeetingMinutePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // There is no bar on desktop, so there is no title to renew.
    if (event->type() == QEvent::LanguageChange && bar_) {
        bar_->setTitle(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_meeting_minutes());
    }
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange) {
        // A new language repolishes the widgets, which puts back the palette they were first
        // polished with; the theme's colours go on again once that is done.
        QMetaObject::invokeMethod(this, &MeetingMinutePage::applyThemeColors, Qt::QueuedConnection);
    }
}

} // namespace meeting_minute
