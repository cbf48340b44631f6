#pragma once

#include <QDate>
#include <QWidget>

class AppLocalizations;
class QTimeZone;
class TimeSource;

// The day as a pill: surface-container fill, radius 12, 12 x 4 padding, 12 px weight-500
// text; `elevated` adds the floating pill's shadow. The text is "Today", "Yesterday" or the
// date ("Mar 5, 2025") as seen at the TimeSource's now.
class DatePill : public QWidget {
    Q_OBJECT
public:
    DatePill(TimeSource& time, const QDate& date, bool elevated, QWidget* parent = nullptr);

    void setDate(const QDate& date);
    const QDate& date() const { return date_; }
    QString label() const;

    // The label of a day seen on `today`. Yesterday is the calendar day before today, so the
    // 23- and 25-hour days around a daylight-saving change count like any other.
    static QString formatDate(const AppLocalizations& texts, const QDate& day, const QDate& today);
    // The label of a moment seen at `now`, both taken as calendar days in `zone`.
    static QString formatMoment(const AppLocalizations& texts, const QDateTime& moment,
                                const QDateTime& now, const QTimeZone& zone);
    // Drawing shared with the floating pill, which fades as a whole.
    static void paintPill(QPainter& painter, const QRect& area, const QString& text,
                          const QWidget& widget, bool elevated);
    static QSize pillSize(const QWidget& widget, const QString& text, bool elevated);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TimeSource& time_;
    QDate date_;
    bool elevated_;
};
