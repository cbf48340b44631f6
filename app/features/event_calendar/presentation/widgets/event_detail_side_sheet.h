#pragma once

#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QList>
#include <QWidget>

class EventPreviewPanel;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QuillToolbarFlow;

// The members of the detail sheet: two, three or all of them, the rest behind "+<n − 3>".
class EventMembersSection : public QWidget {
    Q_OBJECT
public:
    EventMembersSection(ProviderContainer& container, QList<EventInvitee> members,
                        QWidget* parent = nullptr);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // The chip labels in order: names, then "+<n>" or "Show less".
    QStringList chipTexts() const;
    QAbstractButton* overflowChip() const { return overflow_; }
    QAbstractButton* collapseChip() const { return collapse_; }

private:
    void rebuild();

    ProviderContainer& container_;
    QList<EventInvitee> members_;
    bool expanded_ = false;
    QuillToolbarFlow* flow_ = nullptr;
    QList<QWidget*> chips_;
    QAbstractButton* overflow_ = nullptr;
    QAbstractButton* collapse_ = nullptr;
};

// The full record of an event: the details on the left and, on desktop sizes, where the event
// falls among the calendar's loaded events.
class EventDetailSideSheet : public QWidget {
    Q_OBJECT
public:
    EventDetailSideSheet(ProviderContainer& container, EventCalendarDetail detail,
                         QList<EventCalendarUiModel> events, bool desktop,
                         QWidget* parent = nullptr);

    // "<Type> Detail"; a missing or unknown code reads as a meeting.
    static QString headingFor(const std::optional<QString>& typeCode, const QWidget* context);
    // The view model the preview draws the detail with.
    static EventCalendarUiModel previewModelOf(const EventCalendarDetail& detail);

    QLabel* heading() const { return heading_; }
    InkIconButton* closeButton() const { return close_; }
    EventMembersSection* members() const { return members_; }
    QList<QLabel*> reminderLabels() const { return reminders_; }
    QLabel* dateLabel() const { return date_; }
    QAbstractButton* keyNoteButton() const { return keyNote_; }
    // Null on narrow windows.
    EventPreviewPanel* preview() const { return preview_; }

private:
    QWidget* buildLeftPanel();
    void openKeyNote();

    ProviderContainer& container_;
    EventCalendarDetail detail_;
    QList<EventCalendarUiModel> events_;
    bool desktop_;
    QLabel* heading_ = nullptr;
    InkIconButton* close_ = nullptr;
    EventMembersSection* members_ = nullptr;
    QList<QLabel*> reminders_;
    QLabel* date_ = nullptr;
    QAbstractButton* keyNote_ = nullptr;
    EventPreviewPanel* preview_ = nullptr;
};

// Opens the detail sheet from the right (65 % of the window on desktop sizes, the full width
// otherwise); completes when it closes.
QCoro::Task<void> showEventDetailSheet(QWidget* context, ProviderContainer& container,
                                       EventCalendarDetail detail,
                                       QList<EventCalendarUiModel> events);
