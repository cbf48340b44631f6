#pragma once

#include "features/call/presentation/call_note_tab_provider.h"
#include "features/request_ticket/domain/request_ticket_priority.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QTime>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonDatePicker;
class CommonSelectDropdown;
class CommonTabBar;
class CommonTextField;
class CommonTimePicker;
class CompanyMemberTypeAhead;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class TabController;
template <typename T> class CommonRadio;

// Opens the call note sheet from the right: 560 wide at desktop size, else 92 % of the width;
// completes when it closes. The sheet stays usable after the call ends.
QCoro::Task<void> showCallNoteSideSheet(QWidget* context, ProviderContainer& container);

// The ticket type choice: the company's usable templates by name, searchable; below it the
// reason when they could not be loaded.
class CallTicketTypeDropdown : public QWidget {
    Q_OBJECT
public:
    explicit CallTicketTypeDropdown(ProviderContainer& container, QWidget* parent = nullptr);

    CommonSelectDropdown* dropdown() const { return dropdown_; }
    QLabel* errorLabel() const { return error_; }

private:
    void refresh();

    ProviderContainer& container_;
    CommonSelectDropdown* dropdown_;
    QLabel* error_;
};

// One tab of the call note sheet: its fields in a scrolling column and the submit button at
// the bottom right. The three tabs share this form; which pieces it has and which notifier it
// drives follow from the tab. Failures are toasted once and cleared; a success is toasted and
// closes the sheet.
class CallNoteFormTab : public QWidget {
    Q_OBJECT
public:
    CallNoteFormTab(ProviderContainer& container, CallNoteTab tab, QWidget* parent = nullptr);

    // What the form shows, the same for the three forms.
    struct View {
        QString title;
        QString description;
        RequestTicketPriority priority = RequestTicketPriority::normal;
        std::optional<QDate> dueDate;
        std::optional<QTime> dueTime;
        bool assignToMe = true;
        QStringList assigneeIds;
        bool dueAtPast = false;
        bool canSubmit = false;
        bool isSubmitting = false;
        bool isSaved = false;
        std::optional<QString> error;
    };

    CallNoteTab tab() const { return tab_; }
    CommonTextField* titleField() const { return title_; }
    CommonTextField* descriptionField() const { return description_; }
    CallTicketTypeDropdown* ticketType() const { return ticketType_; }
    CommonRadio<RequestTicketPriority>* priorityRadio(RequestTicketPriority priority) const;
    CommonDatePicker* datePicker() const { return date_; }
    CommonTimePicker* timePicker() const { return time_; }
    QLabel* pastWarning() const { return past_; }
    CommonRadio<bool>* assignRadio(bool toMe) const { return toMe ? forMe_ : members_; }
    QWidget* memberArea() const { return memberArea_; }
    CompanyMemberTypeAhead* memberPicker() const { return picker_; }
    CommonButton* submitButton() const { return submit_; }

private:
    QWidget* buildFields();
    QWidget* labelled(const QString& label, bool required, QWidget* field, int gap = 6);
    CommonTextField* textField(const QString& hint, bool multiLine);
    QWidget* priorityField();
    QWidget* dueField(bool required);
    QWidget* assignField();
    void listen();
    void apply(const View& view);
    void outcome(const View& view);
    void submit();
    void closeSheet();

    void setTitle(const QString& text);
    void setDescription(const QString& text);
    void setPriority(RequestTicketPriority priority);
    void setDueDate(std::optional<QDate> date);
    void setDueTime(std::optional<QTime> time);
    void setAssignToMe(bool toMe);
    void setAssignees(const QStringList& ids);
    void clearError();

    ProviderContainer& container_;
    CallNoteTab tab_;
    CommonTextField* title_ = nullptr;
    CommonTextField* description_ = nullptr;
    CallTicketTypeDropdown* ticketType_ = nullptr;
    QList<CommonRadio<RequestTicketPriority>*> priorities_;
    CommonDatePicker* date_ = nullptr;
    CommonTimePicker* time_ = nullptr;
    QLabel* past_ = nullptr;
    CommonRadio<bool>* forMe_ = nullptr;
    CommonRadio<bool>* members_ = nullptr;
    QWidget* memberArea_ = nullptr;
    CompanyMemberTypeAhead* picker_ = nullptr;
    CommonButton* submit_ = nullptr;
    std::optional<QString> lastError_;
    bool saved_ = false;
};

// The sheet itself: the header with its close cross, the tab bar bound to the current tab,
// and the three tab bodies, all kept built so that each keeps what was typed into it.
class CallNoteSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 560;

    explicit CallNoteSheet(ProviderContainer& container, QWidget* parent = nullptr);

    QLabel* heading() const { return heading_; }
    QWidget* closeCross() const { return close_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    CallNoteFormTab* formTab(CallNoteTab tab) const;
    // The tab body shown now.
    CallNoteFormTab* currentTab() const;

    // Pops the sheet's own route.
    static void close(QWidget* inside);

private:
    ProviderContainer& container_;
    QLabel* heading_;
    QWidget* close_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    QStackedWidget* stack_;
};
