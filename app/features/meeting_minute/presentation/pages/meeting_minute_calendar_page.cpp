/*
 * Builds the calendar screen in one of two forms, desktop or narrower, and fills its host area
 * with the day, week or month view that the view provider names. rebuild() creates the widget tree
 * for the current size and finishes by calling showActiveView(), which also runs whenever the
 * provider changes. Views are built on demand and kept in views_, hidden and paused while another
 * one shows. A theme or language change goes through outdateViews(), which drops the hidden views
 * at once and marks the shown one for deletion on the next switch.
 */
#include "features/meeting_minute/presentation/pages/meeting_minute_calendar_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_day_view.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_mini_calendar.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_month_view.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_action.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_view_toggle.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_week_view.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>

// The tree is built before the provider is listened to, so the first view comes from rebuild() and
// the listener deals only with later switches.
MeetingMinuteCalendarPage::MeetingMinuteCalendarPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("meetingMinuteCalendarPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    applyThemeColors();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinuteCalendarPage::applyThemeColors);
    rebuild();
    container_.listen(meetingMinuteCalendarViewProvider, this, [this] { showActiveView(); });
}

MeetingMinuteMiniCalendar* MeetingMinuteCalendarPage::miniCalendar() const {
    return mini_;
}

MeetingMinuteViewToggle* MeetingMinuteCalendarPage::viewToggle() const {
    return toggle_;
}

CommonAppBar* MeetingMinuteCalendarPage::appBar() const {
    return appBar_;
}

void MeetingMinuteCalendarPage::paintEvent(QPaintEvent*) {
    // Painted rather than kept in the palette: a change of language re-polishes the page.
    QPainter painter(this);
    painter.fillRect(rect(), appColors(this).pageBg);
}

// Also runs before the first rebuild() and again inside each one, so the widgets it touches may
// not exist yet, hence the checks. The page background needs only update(), because paintEvent()
// looks the colour up on each paint.
void MeetingMinuteCalendarPage::applyThemeColors() {
    update();
    if (activeHost_) {
        outdateViews();
    }
    if (title_) {
        applyTextColor(title_, AppTextColorRole::onSurface);
    }
    if (hint_) {
        applyTextColor(hint_, AppTextColorRole::brandText);
    }
}

// Replaces hint_ and toggle_ with new widgets, so after each rebuild() they refer to the current
// form. The box is returned without a parent and is adopted by the layout the caller adds it to.
QWidget* MeetingMinuteCalendarPage::buildHintAndToggle(bool asRow) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("meetingMinuteHintAndToggle"));
    QBoxLayout* layout = asRow ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(asRow ? 16 : 10);
    hint_ = new QLabel;
    hint_->setObjectName(QStringLiteral("meetingMinuteCalendarHint"));
    hint_->setWordWrap(true);
    applyTextStyle(hint_, appTextTheme(hint_).labelLarge);
    toggle_ = new MeetingMinuteViewToggle(container_);
    // In a row the hint takes the spare width and the toggle keeps its own size at the right;
    // stacked, the toggle is left-aligned so that it isn't stretched to the full width.
    if (asRow) {
        layout->addWidget(hint_, 1, Qt::AlignVCenter);
        layout->addWidget(toggle_, 0, Qt::AlignVCenter);
    } else {
        layout->addWidget(hint_);
        layout->addWidget(toggle_, 0, Qt::AlignLeft);
    }
    return box;
}

void MeetingMinuteCalendarPage::rebuild() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    built_ = true;
    // The old tree is hidden and taken out of the layout at once, but deleteLater() destroys it
    // only when control is back in the event loop, so this can run from inside an event handler.
    if (content_) {
        content_->hide();
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    // The old widgets are still alive here, so their QPointers haven't cleared themselves. Without
    // these resets showActiveView() could take a view of the discarded tree for a kept one, and
    // title_ or appBar_, each created in one form only, would still point into the old tree after
    // a change of form.
    activeView_ = nullptr;
    activeOutdated_ = false;
    views_ = {};
    appBar_ = nullptr;
    title_ = nullptr;
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setSpacing(12);
    activeHost_ = new QWidget;
    activeHost_->setObjectName(QStringLiteral("meetingMinuteActiveView"));
    auto* hostLayout = new QVBoxLayout(activeHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    mini_ = new MeetingMinuteMiniCalendar(container_);
    if (desktop_) {
        auto* titleBar = new QWidget;
        titleBar->setObjectName(QStringLiteral("meetingMinuteDesktopTitleBar"));
        auto* titleRow = new QHBoxLayout(titleBar);
        titleRow->setContentsMargins(20, 14, 16, 0);
        title_ = new QLabel;
        title_->setObjectName(QStringLiteral("meetingMinuteCalendarTitle"));
        applyTextStyle(title_, appTextTheme(title_).sheetHeadlineSemiBold);
        titleRow->addWidget(title_, 1);
        titleRow->addWidget(new MeetingMinuteTemplateAction(container_));
        column->addWidget(titleBar);
        bodyColumn->setContentsMargins(20, 8, 20, 20);
        bodyColumn->addWidget(buildHintAndToggle(true));
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        mini_->setFixedWidth(306);
        row->addWidget(mini_, 0, Qt::AlignTop);
        row->addWidget(activeHost_, 1);
        bodyColumn->addLayout(row, 1);
    } else {
        appBar_ = new CommonAppBar;
        appBar_->setIsMainTab(true);
        appBar_->setContainer(&container_);
        appBar_->setActions({new MeetingMinuteTemplateAction(container_)});
        column->addWidget(appBar_);
        bodyColumn->setContentsMargins(12, 12, 12, 12);
        bodyColumn->addWidget(buildHintAndToggle(false));
        bodyColumn->addWidget(mini_);
        bodyColumn->addWidget(activeHost_, 1);
    }
    column->addWidget(body, 1);
    layout_->addWidget(content_);
    // Comes after both forms have created their labels and before the first view exists: with
    // activeView_ null and views_ empty, the outdateViews() call inside finds nothing to drop and
    // leaves activeOutdated_ false.
    applyThemeColors();
    retranslate();
    showActiveView();
}

namespace {

// A kept view not shown follows no selection: it catches up when shown again.
void setViewPaused(QWidget* view, bool paused) {
    // The three view classes are tried in turn, each having its own setPaused(). A widget of
    // another class, or null, matches none and is left alone, so a new kind of view needs its own
    // branch here.
    if (auto* day = qobject_cast<MeetingMinuteDayView*>(view)) {
        day->setPaused(paused);
    } else if (auto* week = qobject_cast<MeetingMinuteWeekView*>(view)) {
        week->setPaused(paused);
    } else if (auto* month = qobject_cast<MeetingMinuteMonthView*>(view)) {
        month->setPaused(paused);
    }
}

} // namespace

void MeetingMinuteCalendarPage::showActiveView() {
    if (!activeHost_) {
        return;
    }
    const MeetingMinuteCalendarView view = container_.read(meetingMinuteCalendarViewProvider);
    // A reference into views_, so assigning to it below also fills the slot for the next visit.
    // The enum value is the index and has to stay within 0 to 2.
    QPointer<QWidget>& wanted = views_[std::size_t(view)];
    // Nothing to do when the wanted view is already showing, even if it is outdated: it is
    // replaced only after the user has switched away from it.
    if (activeView_ && activeView_ == wanted) {
        return;
    }
    if (activeView_) {
        setViewPaused(activeView_, true);
        activeView_->hide();
        if (activeOutdated_) {
            // Built before a change of theme or language: built again when next shown.
            activeHost_->layout()->removeWidget(activeView_);
            activeView_->deleteLater();
            // Empties the slot now, since the view lives on until the event loop deletes it and a
            // quick switch back would otherwise show it again. For example, a theme change while
            // the week view shows and then a switch to day discards the week view; the next switch
            // to week builds a new one.
            for (QPointer<QWidget>& kept : views_) {
                if (kept == activeView_) {
                    kept = nullptr;
                }
            }
        }
    }
    // The flag described the view just left. The one shown next is either built now or was kept
    // after the last change, as outdateViews() removes the hidden views on the spot.
    activeOutdated_ = false;
    if (wanted) {
        setViewPaused(wanted, false);
    } else {
        switch (view) {
        case MeetingMinuteCalendarView::day:
            wanted = new MeetingMinuteDayView(container_);
            break;
        case MeetingMinuteCalendarView::week:
            wanted = new MeetingMinuteWeekView(container_);
            break;
        case MeetingMinuteCalendarView::month:
            wanted = new MeetingMinuteMonthView(container_);
            break;
        }
        activeHost_->layout()->addWidget(wanted);
    }
    activeView_ = wanted;
    activeView_->show();
}

// The shown view stays on screen and only gets the flag. Calling this twice in a row has the same
// effect as once, because the hidden slots are already null the second time.
void MeetingMinuteCalendarPage::outdateViews() {
    activeOutdated_ = activeView_ != nullptr;
    for (QPointer<QWidget>& view : views_) {
        if (view && view != activeView_) {
            activeHost_->layout()->removeWidget(view);
            view->deleteLater();
            view = nullptr;
        }
    }
}

// title_ exists only on desktop and appBar_ only below it, so one of the first two blocks applies,
// depending on the form.
void MeetingMinuteCalendarPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (title_) {
        title_->setText(texts.meetingMinuteTexts().mm_meeting_minutes());
    }
    if (appBar_) {
        appBar_->setTitle(texts.meetingMinuteTexts().mm_meeting_minutes());
    }
    if (hint_) {
        hint_->setText(texts.meetingMinuteTexts().mmc_select_date_hint());
    }
}

void MeetingMinuteCalendarPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        applyThemeColors();
    }
    // LocaleChange leaves the page's own labels alone but still outdates the views.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        outdateViews();
    }
}

void MeetingMinuteCalendarPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only crossing the desktop limit rebuilds; other resizes are left to the layouts. rebuild()
    // stores the new form in desktop_, so the next resize compares against it.
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        rebuild();
    }
}
