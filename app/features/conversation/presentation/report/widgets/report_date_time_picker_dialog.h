#pragma once

#include "features/conversation/presentation/report/providers/report_date_time_picker_notifier.h"

#include <QDate>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class ProviderContainer;
class QLabel;
class QPushButton;
class ReportCalendarGrid;
class ReportDateTimePickerNotifier;

// What the picker closed with: "Clear" gives an unset value, "OK" the moment.
struct ReportDateTimePickerResult {
    std::optional<ReportMoment> value;
};

// The cells of one month's calendar: `offset` days of the month before, then the
// month's days, in `rows` rows of seven starting at `firstCell`.
struct ReportCalendarLayout {
    int offset = 0;
    int days = 0;
    int rows = 0;
    QDate firstCell;

    static ReportCalendarLayout of(const QDate& visibleMonth, Qt::DayOfWeek firstWeekday);
};

// The month calendar of the report picker: muted, inert days outside the month or
// before the bound; the picked day filled with the accent colour.
class ReportCalendarGrid : public QWidget {
    Q_OBJECT
public:
    explicit ReportCalendarGrid(QWidget* parent = nullptr);

    void setState(const ReportDateTimePickerState& state, Qt::DayOfWeek firstWeekday);
    const ReportCalendarLayout& layoutOfMonth() const { return layout_; }
    qreal cellSize() const;
    // The centre of the day's cell; invalid when the day is not shown.
    QPoint cellCentre(const QDate& day) const;
    bool isCellEnabled(const QDate& day) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void dayPicked(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal cellSizeFor(int width) const;
    std::optional<QDate> dayAt(const QPoint& point) const;

    ReportDateTimePickerState state_;
    ReportCalendarLayout layout_;
    Qt::DayOfWeek firstWeekday_ = Qt::Sunday;
};

// The dialog that sets a report's From or To: a day from the calendar and,
// optionally, a time of day.
class ReportDateTimePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 473;

    ReportDateTimePickerDialog(ProviderContainer& container, ReportDateTimePickerArgs args,
                               QWidget* parent = nullptr);
    ~ReportDateTimePickerDialog() override;

    const ReportDateTimePickerArgs& args() const { return args_; }

    QLabel* dateValue() const { return dateValue_; }
    QLabel* timeValue() const { return timeValue_; }
    QWidget* timeField() const { return timeField_; }
    QPushButton* monthMenuButton() const { return monthMenu_; }
    QPushButton* yearMenuButton() const { return yearMenu_; }
    QPushButton* previousMonthButton() const { return previousMonth_; }
    QPushButton* nextMonthButton() const { return nextMonth_; }
    QPushButton* previousYearButton() const { return previousYear_; }
    QPushButton* nextYearButton() const { return nextYear_; }
    QList<QLabel*> weekdayLabels() const { return weekdays_; }
    ReportCalendarGrid* calendar() const { return calendar_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* okButton() const { return ok_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReportDateTimePickerNotifier& notifier() const;
    void refresh(const ReportDateTimePickerState& state);
    void retranslate();
    QCoro::Task<void> pickTime();
    void close(const QVariant& result);

    ProviderContainer& container_;
    ReportDateTimePickerArgs args_;
    QLabel* dateLabel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* dateValue_ = nullptr;
    QLabel* timeValue_ = nullptr;
    QWidget* timeField_ = nullptr;
    QPushButton* monthMenu_ = nullptr;
    QPushButton* yearMenu_ = nullptr;
    QPushButton* previousMonth_ = nullptr;
    QPushButton* nextMonth_ = nullptr;
    QPushButton* previousYear_ = nullptr;
    QPushButton* nextYear_ = nullptr;
    QList<QLabel*> weekdays_;
    ReportCalendarGrid* calendar_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
};

Q_DECLARE_METATYPE(ReportDateTimePickerResult)

// Opens the picker as a modal dialog a tap outside dismisses. Nothing: cancelled;
// a result whose value is unset: cleared.
QCoro::Task<std::optional<ReportDateTimePickerResult>>
showReportDateTimePicker(QWidget* context, ProviderContainer& container,
                         std::optional<ReportMoment> initial, std::optional<ReportMoment> min);
