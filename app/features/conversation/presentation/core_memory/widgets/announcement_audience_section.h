#pragma once

#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class CommonCheckBox;
class ProviderContainer;
class QHBoxLayout;
class QLabel;

// The audience of an announcement as a row of pills: the pick, and for "Custom" or
// "Department" the chosen members or departments, each opening its sheet. It reads and changes
// the editor's state.
class AnnouncementAudienceSection : public QWidget {
    Q_OBJECT
public:
    AnnouncementAudienceSection(ProviderContainer& container, QWidget* parent = nullptr);

    // The pills' labels, in order.
    QStringList pillLabels() const;
    QList<QWidget*> pills() const { return pills_; }

    QCoro::Task<void> openTypeSheet();
    QCoro::Task<void> openUserSheet();
    QCoro::Task<void> openDepartmentSheet();

private:
    void rebuild();

    ProviderContainer& container_;
    QHBoxLayout* row_;
    QList<QWidget*> pills_;
    // What the row shows: rebuilt when one of them changes.
    QString shown_;
};

// The members of the company with a check box each: "Select All", then every active member
// page after page; "Confirm" returns the chosen ids.
class AudienceUserSelectSheet : public QWidget {
    Q_OBJECT
public:
    AudienceUserSelectSheet(ProviderContainer& container, const QStringList& initialIds,
                            QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    const QList<CompanyMember>& members() const { return members_; }
    QStringList selectedIds() const { return selected_; }
    bool allSelected() const;
    void toggle(const QString& id);
    void toggleAll();
    // Pops the sheet with the selection.
    void confirm();
    // The first letter of the name in upper case, "?" for a blank name.
    static QString initialOf(const QString& name);

    CommonCheckBox* selectAllBox() const { return selectAll_; }
    QList<CommonCheckBox*> memberBoxes() const { return boxes_; }
    QLabel* errorLabel() const { return errorLabel_; }
    QWidget* confirmButton() const { return confirm_; }

private:
    QCoro::Task<void> loadMembers();
    void showBody();
    void showSelection();

    ProviderContainer& container_;
    QStringList selected_;
    QList<CompanyMember> members_;
    bool loading_ = true;
    std::optional<QString> error_;
    QWidget* body_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    CommonCheckBox* selectAll_ = nullptr;
    QList<CommonCheckBox*> boxes_;
    QWidget* confirm_ = nullptr;
};

// The active departments in tree order; each tick goes to the editor at once.
class AudienceDepartmentSelectSheet : public QWidget {
    Q_OBJECT
public:
    AudienceDepartmentSelectSheet(ProviderContainer& container, QWidget* parent = nullptr);

    QList<CommonCheckBox*> departmentBoxes() const { return boxes_; }
    QStringList shownIds() const { return ids_; }
    // The loading failure, "No data available", or null while the list shows.
    QLabel* messageLabel() const { return message_; }
    void toggle(const QString& id);

private:
    void rebuild();

    ProviderContainer& container_;
    QWidget* body_ = nullptr;
    QLabel* message_ = nullptr;
    QList<CommonCheckBox*> boxes_;
    QStringList ids_;
};
