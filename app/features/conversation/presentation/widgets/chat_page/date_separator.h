#pragma once

#include <QDate>
#include <QWidget>

class AppLocalizations;
class QTimeZone;
class TimeSource;

// A day between the messages: a divider on each side of a date pill.
class DateSeparator : public QWidget {
    Q_OBJECT
public:
    DateSeparator(TimeSource& time, const QDate& day, QWidget* parent = nullptr);

    void setDay(const QDate& day);
    const QDate& day() const { return day_; }
    // The pill's text for a day as seen on `today`: "Today", "Yesterday" or "Mar 5, 2025".
    // Yesterday is the calendar day before today, so the 23- and 25-hour days around a
    // daylight-saving change count like any other.
    static QString formatDate(const AppLocalizations& texts, const QDate& day, const QDate& today);
    // The label of a moment seen at `now`, both taken as calendar days in `zone`.
    static QString formatMoment(const AppLocalizations& texts, const QDateTime& moment,
                                const QDateTime& now, const QTimeZone& zone);
    // The label as shown now (local days, the TimeSource's now).
    QString label() const;

    // The pill: surface-container fill, radius 12, 12 x 4 padding, 12 px weight-500 text;
    // `elevated` adds the floating pill's shadow. The separator and the floating pill share it.
    static void paintDatePill(QPainter& painter, const QRect& area, const QString& text,
                              const QWidget& widget, bool elevated);
    static QSize datePillSize(const QWidget& widget, const QString& text, bool elevated);
    static QFont datePillFont(const QWidget& widget);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TimeSource& time_;
    QDate day_;
};
