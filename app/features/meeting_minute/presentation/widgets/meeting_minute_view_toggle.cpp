/*
 * Lets the user pick the day, week or month view from three painted segments in a row. A click
 * does not touch the segments: it sets the view on the calendar provider, and the listener on the
 * view provider then marks the matching segment as current. Each segment keeps a mix between 0 and
 * 1, moved by its animation, from which its fill and text colours are worked out at paint time.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_view_toggle.h"

#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kToggleHeight = 40;
constexpr int kSegmentMinWidth = 74;

// Straight blend per channel, alpha included: t = 0 gives `from`, t = 1 gives `to`, and a channel
// going from 0.2 to 1.0 stands at 0.4 for t = 0.25.
QColor mixToggleColor(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace

ViewToggleSegment::ViewToggleSegment(MeetingMinuteCalendarView view, QWidget* parent)
    : QAbstractButton(parent), view_(view), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("meetingMinuteViewSegment"));
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(kSegmentMinWidth);
    // The two pixels left out are the toggle's top and bottom margins, through which its border
    // shows.
    setFixedHeight(kToggleHeight - 2);
    animation_->setDuration(200);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        mix_ = value.toReal();
        update();
    });
}

void ViewToggleSegment::setCurrent(bool current, bool animate) {
    // A stopped animation has state 0, so a repeated call does nothing once the segment is at
    // rest. During a run it goes on and aims at the target again.
    if (current == current_ && !animation_->state()) {
        return;
    }
    current_ = current;
    const qreal target = current ? 1.0 : 0.0;
    animation_->stop();
    if (animate && isVisible()) {
        // Starting from the mix drawn now avoids a jump when the choice is reversed midway: a
        // segment at 0.4 that loses its place runs from 0.4 back to 0. A segment that is not
        // visible takes its target at once.
        animation_->setStartValue(mix_);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        mix_ = target;
        update();
    }
}

bool ViewToggleSegment::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

QColor ViewToggleSegment::fillColor() const {
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    return mixToggleColor(scheme.surface, scheme.primary, mix_);
}

QColor ViewToggleSegment::textColor() const {
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    return mixToggleColor(scheme.onSurfaceVariant(), scheme.onPrimary, mix_);
}

QSize ViewToggleSegment::sizeHint() const {
    // Has to be the font paintEvent() uses, or the text could outgrow its box. A label 60 px wide
    // asks for 88 px, while one of 40 px stays at the 74 px minimum.
    const QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 500, 1.0});
    return QSize(qMax(kSegmentMinWidth, QFontMetrics(font).horizontalAdvance(text()) + 28),
                 kToggleHeight - 2);
}

void ViewToggleSegment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fillColor());
    painter.setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 500, 1.0}));
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

MeetingMinuteViewToggle::MeetingMinuteViewToggle(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("meetingMinuteViewToggle"));
    setFixedHeight(kToggleHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    // The click handlers keep this address, so the container must outlive the toggle.
    ProviderContainer* held = &container;
    for (MeetingMinuteCalendarView view :
         {MeetingMinuteCalendarView::day, MeetingMinuteCalendarView::week,
          MeetingMinuteCalendarView::month}) {
        auto* segment = new ViewToggleSegment(view);
        connect(segment, &QAbstractButton::clicked, this,
                [held, view] { held->read(meetingMinuteCalendarProvider).setView(view); });
        row->addWidget(segment);
        segments_.append(segment);
    }
    retranslate();
    container.listen(
        meetingMinuteCalendarViewProvider, this,
        [this](const MeetingMinuteCalendarView& current) {
            for (ViewToggleSegment* segment : segments_) {
                segment->setCurrent(segment->view() == current, true);
            }
        },
        true);
    // Colours are read from the theme while painting, so a repaint is enough.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        update();
        for (ViewToggleSegment* segment : segments_) {
            segment->update();
        }
    });
}

void MeetingMinuteViewToggle::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The order must match the views in the constructor's loop, as labels are matched by index. A
    // fourth segment would need a fourth label here, or the loop would read past the array.
    const QString labels[] = {texts.meetingMinuteTexts().mmc_view_day(),
                              texts.meetingMinuteTexts().mmc_view_week(),
                              texts.meetingMinuteTexts().mmc_view_month()};
    for (int i = 0; i < segments_.size(); ++i) {
        segments_[i]->setText(labels[i]);
    }
}

void MeetingMinuteViewToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void MeetingMinuteViewToggle::paintEvent(QPaintEvent*) {
    // The border and the dividers show through the one-pixel gaps between segments.
    QPainter painter(this);
    painter.fillRect(rect(), appColors(this).divider);
}
