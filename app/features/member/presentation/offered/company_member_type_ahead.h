#pragma once

#include "features/member/domain/entities/company_member.h"
#include "framework/state/async_value.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class MemberMultiPicker;
class ProviderContainer;

// The picker with which a form chooses several members of the current company, over the
// company roster (companySelectMembersProvider) unless the caller hands in its own list.
// The roster is requested only when the menu first opens or when the picker starts with a
// selection.
class CompanyMemberTypeAhead : public QWidget {
    Q_OBJECT
public:
    using OnMembers = std::function<void(const QList<CompanyMember>&)>;

    struct Options {
        // Once, with the records of the starting selection, when the roster first arrives.
        OnMembers onSelectionResolved;
        // Unset: fills the width it is given.
        std::optional<qreal> width = 300;
        // Invalid: 0xFF979DD6.
        QColor borderColor;
        bool adaptivePlacement = false;
        QString hint;
        // Replaces the company roster as the source of rows, avatars and results.
        std::optional<AsyncValue<QList<CompanyMember>>> members;
        // Unset: loads the roster again.
        std::function<void()> onRetry;
    };

    // `onChanged` receives the chosen members in roster order after every change.
    CompanyMemberTypeAhead(ProviderContainer& container, const QStringList& selectedIds,
                           OnMembers onChanged, Options options, QWidget* parent = nullptr);

    // The parent's ids on a rebuild (see MemberMultiPicker::setSelectedIds).
    void setSelectedIds(const QStringList& ids);
    // The caller's own list, replacing the roster.
    void setMembers(const AsyncValue<QList<CompanyMember>>& members);

    MemberMultiPicker* picker() const { return picker_; }

private:
    void watchRoster();
    void useSource(const AsyncValue<QList<CompanyMember>>& source);
    QList<CompanyMember> recordsOf(const QList<struct MemberChoice>& chosen) const;

    ProviderContainer& container_;
    MemberMultiPicker* picker_;
    OnMembers onChanged_;
    OnMembers onResolved_;
    QList<CompanyMember> members_;
    bool callerSource_ = false;
    bool watching_ = false;
};
