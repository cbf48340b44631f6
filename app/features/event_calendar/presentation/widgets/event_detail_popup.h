#pragma once

#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "framework/state/async_value.h"
#include "shared/enums/event_rsvp_response.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;
struct EventRespondState;

// What the pop-up shows, worked out afresh at each build from the list row, the loaded
// record, the replies chosen since sign-in and the session.
struct EventPopupValues {
    std::optional<EventCalendarDetail> detail;
    bool loading = false;
    QList<EventInvitee> invitees;
    std::optional<EventRsvpResponse> reply;
    bool sending = false;
    bool someoneDeclined = false;
    bool everyoneAccepted = false;
    bool canManage = false;
    bool showReplyRow = false;
    std::optional<QString> typeCode;

    static EventPopupValues derive(const EventCalendarUiModel& event,
                                   const AsyncValue<EventCalendarDetail>& loaded,
                                   const EventRespondState& replies, const QString& userId,
                                   bool isOwner, const QDateTime& now);
};

// One reply choice of the footer; drawn filled with a spinner while its reply is on its way.
class RsvpOption : public QAbstractButton {
    Q_OBJECT
public:
    RsvpOption(EventRsvpResponse response, const QString& label, QWidget* parent = nullptr);
    EventRsvpResponse response() const { return response_; }
    void setLook(bool selected, bool sending);
    bool isSelected() const { return selected_; }
    bool isSending() const { return sending_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EventRsvpResponse response_;
    bool selected_ = false;
    bool sending_ = false;
    QWidget* spinner_ = nullptr;
};

// The quick view of a tapped event: at once what the list row carries, then the full record
// as it loads; the reply row, the detail action and, for those who manage the event, edit
// and delete. It keeps no state of its own: every change of what it watches rebuilds it.
class EventDetailPopup : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onClose;
        std::function<void()> onViewDetail;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
    };

    EventDetailPopup(ProviderContainer& container, EventCalendarUiModel event, Actions actions,
                     bool isOpeningDetail, bool isOpeningEdit, bool desktop,
                     QWidget* parent = nullptr);

    // The page's fetch for the detail or edit action started or ended.
    void setOpening(bool isOpeningDetail, bool isOpeningEdit);
    // Takes the size the rules give for the room offered.
    void fitInto(QSize room);

    static QSize popupSize(QSize room, bool desktop);
    static QString formatReminderLabel(int minutes, const AppLocalizations& texts);
    // "<Type> Detail"; "Event Detail" without a type code.
    static QString titleFor(const std::optional<QString>& typeCode, const AppLocalizations& texts);

    const EventCalendarUiModel& event() const { return event_; }
    const EventPopupValues& values() const { return values_; }
    QLabel* title() const { return title_; }
    QList<RsvpOption*> rsvpOptions() const { return rsvp_; }
    InkIconButton* detailButton() const { return detailIcon_; }
    InkIconButton* editButton() const { return editIcon_; }
    InkIconButton* deleteButton() const { return deleteIcon_; }
    QWidget* declinedNote() const { return declined_; }
    QWidget* acceptedNote() const { return accepted_; }
    QAbstractButton* rescheduleChip() const { return reschedule_; }
    QList<QWidget*> memberChips() const { return chips_; }
    QWidget* body() const { return bodyContent_; }
    // The texts the body shows, top to bottom (tests read them).
    QStringList bodyTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* buildBody();
    QWidget* buildFooter();
    QWidget* buildMembers(QWidget* parent);
    QWidget* actionIcon(InkIconButton*& slot, const QString& icon, int side, const QString& name,
                        bool spinning, const std::function<void()>& action, QWidget* parent);

    ProviderContainer& container_;
    EventCalendarUiModel event_;
    Actions actions_;
    bool openingDetail_;
    bool openingEdit_;
    bool desktop_;
    EventPopupValues values_;

    QLabel* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* footerSlot_ = nullptr;
    QWidget* bodyContent_ = nullptr;
    QWidget* footer_ = nullptr;
    QList<RsvpOption*> rsvp_;
    InkIconButton* detailIcon_ = nullptr;
    InkIconButton* editIcon_ = nullptr;
    InkIconButton* deleteIcon_ = nullptr;
    QWidget* declined_ = nullptr;
    QWidget* accepted_ = nullptr;
    QAbstractButton* reschedule_ = nullptr;
    QList<QWidget*> chips_;
    bool rebuildQueued_ = false;
};
