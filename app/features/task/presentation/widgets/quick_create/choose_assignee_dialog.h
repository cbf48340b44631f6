#pragma once

#include "common_widget/buttons/common_check_box.h"
#include "features/member/domain/entities/company_member.h"
#include "features/task/domain/entities/task_enums.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class CommonSearchField;
class ProviderContainer;
class QLabel;
class QuickCreateMemberList;
class QVBoxLayout;
class QWidget;

// Opens the assignee dialog of the scope's quick-create draft; every toggle goes straight
// into the draft. Completes when the dialog closes.
QCoro::Task<void> showChooseAssigneeDialog(QWidget* context, ProviderContainer& container,
                                           TaskScope scope);

// The dialog's body: the picked members, a search, "Select All" and the roster.
class ChooseAssigneeDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 293;
    static constexpr double kMaxHeightFactor = 0.75;

    ChooseAssigneeDialog(ProviderContainer& container, TaskScope scope, QWidget* parent = nullptr);

    CommonSearchField* search() const { return search_; }
    // "Select All", shown while a member is visible.
    CommonCheckBox* selectAll() const { return selectAll_; }
    QuickCreateMemberList* list() const { return list_; }
    QStringList visibleIds() const;
    // The pills of the picked members, in pick order.
    QList<QWidget*> pickedPills() const;
    QString notice() const;

    // Without every entry of the member; appended when it was not picked.
    static QList<CompanyMember> toggled(const QList<CompanyMember>& picked,
                                        const CompanyMember& member);
    // All visible picked: they go, hidden picks stay; else the missing visible ones are
    // appended in roster order.
    static QList<CompanyMember> toggledAll(const QList<CompanyMember>& picked,
                                           const QList<CompanyMember>& visible);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildList();
    void rebuildPicked();
    void refreshTicks();
    void write(const QList<CompanyMember>& next);
    const QList<CompanyMember>& picked() const;

    ProviderContainer& container_;
    TaskScope scope_;
    QWidget* pickedRow_;
    CommonSearchField* search_;
    QString query_;
    QList<CompanyMember> visible_;
    QWidget* wait_;
    QLabel* notice_;
    CommonCheckBox* selectAll_;
    QuickCreateMemberList* list_;
};
