/*
 * Lets the user choose a due day from a calendar and hands it back through a coroutine. The widget
 * itself only emits picked or closeAsked; the function that opens it turns either signal into the
 * removal of its route from the navigator. A day passed along with that removal becomes the
 * awaited result, and a removal without one gives the caller an empty optional.
 */
#include "features/task/presentation/widgets/quick_create/choose_due_date_dialog.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_context.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

ChooseDueDateDialog::ChooseDueDateDialog(std::optional<QDateTime> current, QWidget* parent)
    : QWidget(parent), calendar_(new QCalendarWidget(this)) {
    setObjectName(QStringLiteral("chooseDueDateDialog"));
    // The window stays see-through so that the corners outside paintEvent's rounded rectangle show
    // what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth);
    // A copy of the theme: the accent override below reaches this dialog's palette and leaves the
    // shared theme alone.
    AppThemeData theme = ThemeController::themeOf(parent);
    theme.colorScheme.primary = theme.colors.accent;
    theme.colorScheme.onPrimary = Qt::white;
    setPalette(AppTheme::palette(theme));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(texts.todoTexts().task_quick_choose_due_date(), this);
    applyTextStyle(title, AppTextStyle{16, 600});
    header->addWidget(title, 1);
    auto* close =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), texts.close(), this);
    close->setObjectName(QStringLiteral("chooseDueDateClose"));
    close->setIconSize(17);
    close->setThemeTinted(true);
    close->setOnTap([this] { emit closeAsked(); });
    header->addWidget(close);
    column->addLayout(header);

    // Converted to local time before the date is taken, as the two can differ by a day: 23:30 UTC
    // is already 06:30 tomorrow at UTC+7.
    const QDate today = DateTimeContext::toLocal(DateTimeContext::now()).date();
    const QDate given = current ? DateTimeContext::toLocal(*current).date() : today;
    // The range is set before the selection, because changing the range can move the selected
    // date. A current date of 3 May opened on 10 May selects 10 May.
    calendar_->setMinimumDate(today);
    calendar_->setMaximumDate(lastDate());
    calendar_->setSelectedDate(given < today ? today : given);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setFixedHeight(kCalendarHeight);
    // Seven columns in the dialog's width: the day cells take a smaller type.
    calendar_->setStyleSheet(QStringLiteral("QTableView { font-size: 12px; }"));
    // The table is internal to QCalendarWidget, hence the null check. Seven columns of at least 28
    // need 196 of the 258 pixels left between the margins.
    if (auto* days = calendar_->findChild<QTableView*>()) {
        days->horizontalHeader()->setMinimumSectionSize(28);
    }
    calendar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(calendar_);
    // A click on a day picks it; moving between months does not.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) { emit picked(day); });
    // Enter reports through activated rather than clicked. A double click can raise both, so
    // receivers of picked must cope with a repeat.
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) { emit picked(day); });
}

void ChooseDueDateDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
}

QCoro::Task<std::optional<QDate>> showChooseDueDateDialog(QWidget* context,
                                                          std::optional<QDateTime> current) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    auto* dialog = new ChooseDueDateDialog(current, context);
    auto* route = new DialogRoute(dialog, QStringLiteral("choose_due_date"));
    // A signal may arrive when the route is deleted or has left its navigator; both handlers test
    // for each case.
    QPointer<DialogRoute> guard(route);
    QObject::connect(dialog, &ChooseDueDateDialog::picked, route, [guard](QDate day) {
        if (guard && guard->navigator()) {
            guard->navigator()->removeRoute(guard, QVariant::fromValue(day));
        }
    });
    QObject::connect(dialog, &ChooseDueDateDialog::closeAsked, route, [guard] {
        if (guard && guard->navigator()) {
            guard->navigator()->removeRoute(guard);
        }
    });
    navigator->push(route);
    QCoro::Task<QVariant> closing = route->result();
    const QVariant result = co_await closing;
    // Closing without a day leaves an invalid QVariant, which does not convert to QDate. Nothing
    // after the await uses context, so it need not outlive the dialog.
    if (!result.canConvert<QDate>() || !result.toDate().isValid()) {
        co_return std::nullopt;
    }
    co_return result.toDate();
}
