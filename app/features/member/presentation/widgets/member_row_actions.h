#pragma once

#include "common_widget/tables/table_cell.h"
#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/company_member.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class HoverableTableIcon;
class ProviderContainer;

enum class MemberRowActionKind {
    aiBehaviors,
    editProfile,
    editBot,
    remove,
    restore,
    resend,
    cancelInvitation
};

// One icon of a member's action row.
struct MemberRowAction {
    MemberRowActionKind kind = MemberRowActionKind::aiBehaviors;
    QString iconPath;
    QColor color;
    QString tooltip;
    bool isLoading = false;

    bool operator==(const MemberRowAction&) const = default;
};

// The three in-progress fields of the company's member actions that the rows show.
struct MemberRowProgress {
    std::optional<QString> loadingMemberId;
    std::optional<QString> resendingInviteId;
    std::optional<QString> cancellingInviteId;

    bool operator==(const MemberRowProgress&) const = default;
};

// The actions the signed-in user may take on `member`, in row order; empty for none.
QList<MemberRowAction> memberRowActions(const AppLocalizations& texts, const CompanyMember& member,
                                        const std::optional<CompanyBot>& bot,
                                        const QSet<QString>& permissions,
                                        const MemberRowProgress& progress);

// A card's action row: icon buttons 6 px apart. Refilled in place for another member, it
// keeps its buttons and hides those it no longer needs; hidden while it has none.
class MemberActionRow : public QWidget {
    Q_OBJECT
public:
    explicit MemberActionRow(QWidget* parent = nullptr);

    void setActions(const QList<TableIconAction>& actions);
    // The buttons shown, in row order.
    QList<HoverableTableIcon*> buttons() const { return icons_.mid(0, shown_); }

private:
    QList<HoverableTableIcon*> icons_;
    qsizetype shown_ = 0;
};

// Runs the row actions of the member administration page: confirmations, the company-scope
// member actions, toasts and sheets; and shows "Sorry!" for every new failure. Bound to the
// page: nothing that follows an awaited step runs once the page is gone.
class MemberRowActionRunner : public QObject {
    Q_OBJECT
public:
    MemberRowActionRunner(ProviderContainer& container, QWidget* page,
                          std::function<void()> refreshLists);

    void run(MemberRowActionKind kind, const CompanyMember& member,
             const std::optional<CompanyBot>& bot);
    // The actions as table buttons, each running its action.
    QList<TableIconAction> tableActions(const QList<MemberRowAction>& actions,
                                        const CompanyMember& member,
                                        const std::optional<CompanyBot>& bot);
    // The actions as a row of buttons 6 px apart for the cards; null without actions.
    MemberActionRow* actionRow(const QList<MemberRowAction>& actions, const CompanyMember& member,
                               const std::optional<CompanyBot>& bot);
    // Refills a card's row for another member (or the same one anew): from then on its
    // buttons act on `member`.
    void refillActionRow(MemberActionRow& row, const QList<MemberRowAction>& actions,
                         const CompanyMember& member, const std::optional<CompanyBot>& bot);

private:
    QCoro::Task<void> confirmBlock(CompanyMember member, bool restore);
    QCoro::Task<void> resend(CompanyMember member);
    QCoro::Task<void> cancelInvitation(CompanyMember member);
    QCoro::Task<void> showFailure(QString message);

    ProviderContainer& container_;
    QWidget* page_;
    std::function<void()> refreshLists_;
    std::optional<QString> shownError_;
};
