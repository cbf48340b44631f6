#pragma once

#include "common_widget/positioned_list/positioned_list.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ChatOpacityFade;
class ProviderContainer;
class TimeSource;

// The day of the top row, shown over the list while the user scrolls (chatScrollProvider);
// it fades in and out over 200 ms.
class FloatingDatePill : public QWidget {
    Q_OBJECT
public:
    FloatingDatePill(ProviderContainer& container, const QString& slug, QWidget* parent = nullptr);

    // The highest index at least partly inside the viewport and below `count`: the topmost
    // row of the reversed list.
    static std::optional<int> topVisibleIndex(const QList<ItemPosition>& positions, int count);
    // A scroll of the list itself made by the user (not a jump the page asked for).
    static bool isUserDriven(const ListScrollNotification& notification);

    // Whether one of the rows `isDayRow` picks, at its position in a reversed list `extent`
    // pixels high, reaches into `pill` (both in the list's coordinates): a day separator
    // that the pill would hide.
    static bool coversDayRow(const QRect& pill, const QList<ItemPosition>& positions, int extent,
                             const std::function<bool(int index)>& isDayRow);
    // A day separator lies under the pill: it fades out however the user scrolls, as the
    // separator shows the day itself.
    void setCovered(bool covered);
    // setCovered from the rows `list` shows at `positions`.
    void followDayRows(const PositionedList& list, const QList<ItemPosition>& positions,
                       const std::function<bool(int index)>& isDayRow);
    bool isCovered() const { return covered_; }

    QSize sizeHint() const override;
    // The pill's opacity now (0 hidden, 1 fully shown), for tests.
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const std::optional<QDate>& day, bool visible);
    void updateShown();
    void fitToText();

    TimeSource& time_;
    std::optional<QDate> day_;
    QString text_;
    ChatOpacityFade* fade_;
    // A day is known and the user scrolls.
    bool visible_ = false;
    bool covered_ = false;
    bool shown_ = false;
};
