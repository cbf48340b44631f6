#pragma once

#include "features/event_calendar/domain/entities/event_calendar_enums.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <QCoroFwd>

class CalendarButton;
class ProviderContainer;

// One view mode of the sheet: a square tile (56 when selected, 46 otherwise) with the mode's
// icon at 62 % of it and the label under it, all at 50 % when not selected.
class ModeCard : public QAbstractButton {
    Q_OBJECT
public:
    ModeCard(CalendarViewMode mode, const QString& label, QWidget* parent = nullptr);

    CalendarViewMode mode() const { return mode_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    int tileSide() const { return selected_ ? 56 : 46; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarViewMode mode_;
    bool selected_ = false;
};

// The phone calendar's view-mode sheet: "Choose Calendar", a close cross and the Daily,
// Weekly and Monthly cards. The card of `calendarMobileViewModeProvider` is selected, and
// follows it while open; a tap sets it and closes the sheet.
class ChooseCalendarSheet : public QWidget {
    Q_OBJECT
public:
    explicit ChooseCalendarSheet(ProviderContainer& container, QWidget* parent = nullptr);

    const QList<ModeCard*>& cards() const { return cards_; }
    CalendarButton* closeButton() const { return close_; }

private:
    void follow(CalendarViewMode mode);
    void apply(CalendarViewMode mode);
    void close();

    ProviderContainer& container_;
    QList<ModeCard*> cards_;
    CalendarButton* close_;
};

// Opens the sheet from the bottom at 0.42 of the window's height; completes when it closes.
QCoro::Task<void> showChooseCalendarSheet(QWidget* context, ProviderContainer& container);
