#pragma once

#include <QDate>
#include <QWidget>

// A day between the messages: a divider on each side of a date pill.
class DateSeparator : public QWidget {
    Q_OBJECT
public:
    explicit DateSeparator(const QDate& day, QWidget* parent = nullptr);

    void setDay(const QDate& day);
    const QDate& day() const { return day_; }
    // The pill's text for a day.
    static QString dayLabel(const QDate& day);
    // A rounded pill with the text, as the separator and the floating pill draw it.
    static void paintDayPill(QPainter& painter, const QRect& area, const QString& text,
                             const QPalette& palette);
    static QSize dayPillSize(const QFontMetrics& metrics, const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDate day_;
};
