/*
 * Shows the day's task figures as a tally, a next-up block and a progress bar inside one bordered
 * banner. The banner listens to taskSummaryProvider and hands each summary to its three children,
 * which keep what they need and redraw themselves. It also keeps the summary itself, because a
 * change between desktop and narrow layout has to send the figures to the next-up block again.
 * Texts and colours are written into the labels, so the tally and the next-up block render again
 * on theme and language changes, while the bar and the frame read the theme as they paint.
 */
#include "features/task/presentation/widgets/my_tasks_progress_banner.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// One run of the tally in its own colour, size and weight.
QString colored(const QString& text, const QColor& color, int size, int weight) {
    // The four values go in through one arg() call, which replaces them in a single pass, so a
    // percent sign followed by a digit in the text is not taken for a placeholder. The text is
    // escaped because the label reads it as rich text.
    return QStringLiteral("<span style=\"color:%1; font-size:%2px; font-weight:%3;\">%4</span>")
        .arg(color.name(), QString::number(size), QString::number(weight), text.toHtmlEscaped());
}

} // namespace

TaskProgressTally::TaskProgressTally(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("taskProgressTally"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    column->addWidget(label_);
    // The colours are part of the label's HTML, so a theme change needs new HTML and not just a
    // repaint. With `this` as the context, the connection ends with the widget.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { render(); });
    render();
}

void TaskProgressTally::setSummary(const TaskSummary& summary) {
    summary_ = summary;
    render();
}

// Builds the sentence without markup from the same figures as render(), which sets it as the
// label's accessible name.
QString TaskProgressTally::text() const {
    return QStringLiteral("%1 / %2 %3")
        .arg(summary_.done)
        .arg(summary_.total)
        .arg(AppLocalizations::orEnglish(this).todoTexts().task_tasks_done_today());
}

void TaskProgressTally::render() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    const QString words = AppLocalizations::orEnglish(this).todoTexts().task_tasks_done_today();
    // Three runs make the line: for 3 done of 5 they are "3", " / 5 " and the words. The middle
    // run carries the spaces on both sides of the slash.
    label_->setText(colored(QString::number(summary_.done), theme.colors.accent, 24, 700) +
                    colored(QStringLiteral(" / %1 ").arg(summary_.total), muted, 24, 700) +
                    colored(words, muted, 14, 400));
    label_->setAccessibleName(text());
}

void TaskProgressTally::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        render();
    }
}

// clock_ and next_ take nextRow_ as their parent in the initializer list, so nextRow_ has to stay
// declared before them in the class. Hiding nextRow_ then hides the clock and the text together.
TaskProgressNextUp::TaskProgressNextUp(QWidget* parent)
    : QWidget(parent), left_(new ElidedLabel(QString(), this)), nextRow_(new QWidget(this)),
      clock_(new CommonSvg(QStringLiteral("assets/svgs/clock_outline.svg"), 16, 16, QColor(),
                           nextRow_)),
      next_(new ElidedLabel(QString(), nextRow_)) {
    setObjectName(QStringLiteral("taskProgressNextUp"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    left_->setObjectName(QStringLiteral("taskProgressLeft"));
    applyTextStyle(left_, appTextTheme(left_).bodyMediumSemiBold);
    left_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(left_);
    auto* row = new QHBoxLayout(nextRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(clock_);
    next_->setObjectName(QStringLiteral("taskProgressNext"));
    applyTextStyle(next_, appTextTheme(next_).bodySmall);
    applyTextColor(next_, AppTextColorRole::onSurfaceVariant);
    next_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(next_, 1);
    column->addWidget(nextRow_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { render(); });
    render();
}

void TaskProgressNextUp::setSummary(const TaskSummary& summary, bool desktop) {
    summary_ = summary;
    desktop_ = desktop;
    render();
}

QString TaskProgressNextUp::leftText() const {
    return left_->fullText();
}

QString TaskProgressNextUp::nextText() const {
    // The label keeps its old text after the due time goes away, so the row's state decides
    // whether that text counts.
    return showsNext() ? next_->fullText() : QString();
}

bool TaskProgressNextUp::showsNext() const {
    // render() shows or hides the row explicitly, so isHidden() gives the right answer even before
    // the window is on screen, when isVisible() would still be false.
    return !nextRow_->isHidden();
}

void TaskProgressNextUp::render() {
    const TodoTexts& texts = AppLocalizations::orEnglish(this).todoTexts();
    // replace() edits the string in place, so it works on a copy of the localized text. With 2
    // remaining, "{count} left" becomes "2 left".
    left_->setFullText(QString(texts.task_count_left())
                           .replace(QLatin1String("{count}"), QString::number(summary_.remaining)));
    clock_->setColor(ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
    // The due time is optional and is read only when it is set; without one the row is hidden
    // below.
    if (summary_.nextDueAt) {
        next_->setFullText(
            QString(texts.task_next_at())
                .replace(QLatin1String("{time}"),
                         UtilDateTimeParser::formatClockTimeAmPm(*summary_.nextDueAt)));
    }
    nextRow_->setHidden(!summary_.nextDueAt);
    const Qt::Alignment side = desktop_ ? Qt::AlignRight : Qt::AlignLeft;
    left_->setAlignment(side | Qt::AlignVCenter);
    next_->setAlignment(side | Qt::AlignVCenter);
    // The cast relies on the constructor having installed a QVBoxLayout. The side is set twice: on
    // the labels for the text inside them, and on the layout items for where the widgets sit in
    // the column.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setAlignment(left_, side);
    column->setAlignment(nextRow_, side);
}

void TaskProgressNextUp::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        render();
    }
}

TaskProgressBar::TaskProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("taskProgressBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A total of zero or less gives 0 before any division. The counts are made double first, since 3 /
// 5 in integers would be 0 and not 0.6. The clamp turns 7 of 5, which is 1.4, into 1.
double TaskProgressBar::valueOf(const TaskSummary& summary) {
    if (summary.total <= 0) {
        return 0;
    }
    return std::clamp(double(summary.done) / double(summary.total), 0.0, 1.0);
}

void TaskProgressBar::setSummary(const TaskSummary& summary) {
    value_ = valueOf(summary);
    setAccessibleName(AppLocalizations::orEnglish(this).todoTexts().task_progress_today());
    // Assistive tools get a whole percentage: 2 of 3 is 0.667 and reads "67 %".
    setAccessibleDescription(QStringLiteral("%1 %").arg(qRound(value_ * 100)));
    update();
}

void TaskProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF track(rect());
    // Half the height makes the ends full semicircles, 3 px at the fixed height of 6.
    const qreal radius = track.height() / 2;
    QPainterPath rounded;
    rounded.addRoundedRect(track, radius, radius);
    p.fillPath(rounded, theme.colorScheme.surfaceContainerHighest());
    // Stops here because the minimum width below would otherwise draw a dot of progress at zero.
    if (value_ <= 0) {
        return;
    }
    // The fill keeps round ends even when it is shorter than it is high.
    p.setClipPath(rounded);
    // On a track 120 wide and 6 high, a value of 0.02 gives 2.4, which is raised to 6. The clip
    // keeps the fill inside the rounded track.
    const qreal width = std::max(track.height(), track.width() * value_);
    QPainterPath filled;
    filled.addRoundedRect(QRectF(track.left(), track.top(), width, track.height()), radius, radius);
    p.fillPath(filled, theme.colors.brandText);
}

MyTasksProgressBanner::MyTasksProgressBanner(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), tally_(new TaskProgressTally(this)), nextUp_(new TaskProgressNextUp(this)),
      bar_(new TaskProgressBar(this)) {
    setObjectName(QStringLiteral("myTasksProgressBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(16);
    top_ = new QBoxLayout(QBoxLayout::LeftToRight);
    top_->addWidget(tally_, 1, Qt::AlignTop);
    top_->addWidget(nextUp_, 0, Qt::AlignTop);
    column->addLayout(top_);
    column->addWidget(bar_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Needs top_ and nextUp_ in place, and settles desktop_ before the listener below can pass it
    // on with a summary.
    arrange();
    container.listen(
        taskSummaryProvider, this,
        [this](const AsyncValue<TaskSummary>& value) {
            // No value yet, or a first load that failed: zeros. Otherwise the last figures,
            // also while a reload runs or after it failed.
            const TaskSummary* summary = value.valueOrNull();
            showSummary(summary ? *summary : TaskSummary{});
        },
        true);
}

// Stores the figures before handing them out, so that arrange() can send them again without
// waiting for the provider.
void MyTasksProgressBanner::showSummary(const TaskSummary& summary) {
    shown_ = summary;
    tally_->setSummary(summary);
    nextUp_->setSummary(summary, desktop_);
    bar_->setSummary(summary);
}

// Puts the tally and the next-up block side by side on desktop and stacks them otherwise. The
// next-up block aligns its own contents by the same flag, so it gets the current figures again
// with the new value.
void MyTasksProgressBanner::arrange() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    top_->setDirection(desktop_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    top_->setSpacing(desktop_ ? 12 : 8);
    top_->setAlignment(nextUp_, (desktop_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    nextUp_->setSummary(shown_, desktop_);
}

void MyTasksProgressBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rearranges only when the size class flips. arrange() can itself cause a resize, and since it
    // has updated desktop_ by then, that resize finds nothing to change.
    if (desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
        arrange();
    }
}

void MyTasksProgressBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    p.setPen(QPen(theme.colors.divider, 1));
    p.setBrush(theme.colorScheme.surface);
    // A 1-px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside the
    // widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
