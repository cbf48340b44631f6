#pragma once

#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class MemberNameField;
class MemberSheetFooter;
class SideSheetBackHeader;

// Types a member's new name; applies it only when it is not blank and differs from the given
// name, both trimmed.
class EditMemberNameSideSheet : public QWidget {
    Q_OBJECT
public:
    EditMemberNameSideSheet(const QString& currentName, const CompanyMember& member,
                            QWidget* parent = nullptr);

    // Completes with the new name, trimmed, or nothing when closed without applying.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, const QString& currentName,
                                                    const CompanyMember& member, double width);

    MemberNameField* nameField() const { return field_; }
    MemberSheetFooter* footer() const { return footer_; }
    bool canApply() const;

private:
    void refresh();
    void apply();

    QString currentName_;
    MemberNameField* field_;
    MemberSheetFooter* footer_;
};
