#pragma once

#include "features/member/domain/entities/company_member.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task_enums.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredDropdown;
class CommonSearchField;
class ProviderContainer;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QuickCreateMemberList;
class QVBoxLayout;
struct QuickCreateTaskState;

// A pill that invites a choice: a small icon, then its label.
class QuickCreatePlaceholderPill : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    QuickCreatePlaceholderPill(const QString& label, std::function<void()> onTap,
                               const QString& iconPath, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    QString iconPath_;
};

// A title band over one row per priority; a tap on a row reports that priority.
class QuickCreatePriorityMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;

    QuickCreatePriorityMenu(const QString& title, const QList<RequestTicketPriority>& priorities,
                            std::function<void(RequestTicketPriority)> onSelected,
                            QWidget* parent = nullptr);

    // The row of `priority`, for taps in tests.
    QWidget* rowOf(RequestTicketPriority priority) const;

private:
    QList<QPair<RequestTicketPriority, QWidget*>> rows_;
};

// The priority of the inline form: the placeholder opens the menu; a chosen priority shows
// as a chip that only offers its removal.
class QuickCreatePriorityChip : public QWidget {
    Q_OBJECT
public:
    QuickCreatePriorityChip(ProviderContainer& container, TaskScope scope,
                            QWidget* parent = nullptr);

    AnchoredDropdown* dropdown() const { return dropdown_; }
    // The chip shown now: the placeholder pill or the chosen value's chip.
    QWidget* shown() const { return shown_; }

private:
    void refresh(const QuickCreateTaskState& state);

    ProviderContainer& container_;
    TaskScope scope_;
    QHBoxLayout* row_;
    QPointer<AnchoredDropdown> dropdown_;
    QPointer<QWidget> shown_;
    std::optional<std::optional<RequestTicketPriority>> drawn_;
};

// The due date of the inline form: the placeholder asks for a day, then a time; a chosen
// due date shows as a chip that only offers its removal.
class QuickCreateDueDateChip : public QWidget {
    Q_OBJECT
public:
    QuickCreateDueDateChip(ProviderContainer& container, TaskScope scope,
                           QWidget* parent = nullptr);

    QWidget* shown() const { return shown_; }

private:
    void refresh(const QuickCreateTaskState& state);
    QCoro::Task<void> pickDate();

    ProviderContainer& container_;
    TaskScope scope_;
    QHBoxLayout* row_;
    QPointer<QWidget> shown_;
    std::optional<std::optional<QDateTime>> drawn_;
};

// "+n" for the members a stack does not show, "99+" past 99.
class QuickCreateOverflowPill : public QWidget {
    Q_OBJECT
public:
    explicit QuickCreateOverflowPill(int count, QWidget* parent = nullptr);

    static QString textFor(int count);
    QString text() const { return textFor(count_); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
};

// Up to three overlapping avatars of the chosen members, the overflow pill, a down arrow.
class QuickCreateAssigneeStackPill : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kShown = 3;
    static constexpr int kAvatar = 22;
    static constexpr int kStep = 16;

    QuickCreateAssigneeStackPill(ProviderContainer& container, const QList<CompanyMember>& members,
                                 std::function<void()> onTap, QWidget* parent = nullptr);

    int avatarCount() const { return avatars_; }
    // Null when every member shows.
    QuickCreateOverflowPill* overflow() const { return overflow_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int avatars_ = 0;
    QuickCreateOverflowPill* overflow_ = nullptr;
};

// The members to choose from, with a search; stays open while members are toggled.
class QuickCreateAssigneeMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    static constexpr int kMaxHeight = 320;

    QuickCreateAssigneeMenu(ProviderContainer& container, TaskScope scope,
                            std::function<void(const CompanyMember&)> onToggle,
                            QWidget* parent = nullptr);

    CommonSearchField* search() const { return search_; }
    // The member rows shown now, by member id, in roster order.
    QStringList shownIds() const;
    QuickCreateMemberList* list() const { return list_; }
    // The text shown in place of the list (loading, failure, nothing found), else empty.
    QString notice() const;

private:
    void rebuild();
    void refreshTicks(const QSet<QString>& chosen);

    ProviderContainer& container_;
    TaskScope scope_;
    std::function<void(const CompanyMember&)> onToggle_;
    CommonSearchField* search_;
    QScrollArea* scroll_;
    QString query_;
    QWidget* wait_;
    QLabel* notice_;
    QuickCreateMemberList* list_;
};

// The assignees of the inline form: the placeholder or the avatar stack toggles the menu.
class QuickCreateAssigneeChip : public QWidget {
    Q_OBJECT
public:
    QuickCreateAssigneeChip(ProviderContainer& container, TaskScope scope,
                            QWidget* parent = nullptr);

    AnchoredDropdown* dropdown() const { return dropdown_; }
    QWidget* shown() const { return shown_; }
    // Adds the member when absent, else removes it; the others keep their order.
    static QList<CompanyMember> toggled(const QList<CompanyMember>& chosen,
                                        const CompanyMember& member);

private:
    void refresh(const QuickCreateTaskState& state);
    void toggle(const CompanyMember& member);

    ProviderContainer& container_;
    TaskScope scope_;
    AnchoredDropdown* dropdown_;
    QWidget* trigger_;
    QHBoxLayout* triggerRow_;
    QPointer<QWidget> shown_;
    std::optional<QList<CompanyMember>> drawn_;
};
