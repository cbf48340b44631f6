/*
 * Lays out one card in its constructor, with approvers and action discs above a divider and
 * departments and limit below it, and paints the rounded box behind them itself. Which discs
 * appear depends on which callbacks the caller has set. The contents are not rebuilt for a changed
 * row; after construction setBusy changes the one disc remembered while the row of discs was
 * built.
 */
#include "features/expense_approver/presentation/pages/expense_approver_card.h"

#include "common_widget/decor/row_action_disc.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/expense_approver/presentation/widgets/expense_approver_colors.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "features/member/domain/entities/company_member.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/expense_approver_texts.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QStringList expenseCardNames(const QList<ExpenseApproverOption>& options) {
    QStringList names;
    for (const ExpenseApproverOption& option : options) {
        names << option.name;
    }
    return names;
}

} // namespace

ExpenseApproverCard::ExpenseApproverCard(ProviderContainer& container,
                                         const ExpenseApproverRow& row, Actions actions, bool busy,
                                         QWidget* parent)
    : QWidget(parent), row_(row) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const QColor brand = expense_approver_colors::brand(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(12);
    QWidget* approvers = nullptr;
    // Persons are shown as avatars; every other subject type is shown as chips with the names.
    if (row.subjectType == ApproverSubjectType::person) {
        approvers = new QWidget(this);
        auto* flow = new QuillToolbarFlow(approvers, 4);
        // Read once and not listened to, so a member that changes later shows only on a newly
        // built card.
        const QHash<QString, CompanyMember>& members =
            container.read(expenseCardMembersByIdProvider);
        for (const ExpenseApproverOption& person : row.subjects) {
            const auto member = members.constFind(person.id);
            // A person missing from the member table still gets an avatar, built without a
            // profile.
            flow->addWidget(expensePersonAvatar(
                container, person,
                member != members.constEnd() ? member->profile : std::optional<QString>(),
                approvers));
        }
    } else {
        approvers = new ExpenseChipWrap(expenseCardNames(row.subjects), this);
    }
    upper->addWidget(new ExpenseLabelledBlock(
                         texts.expenseApproverTexts().expense_approver_approver(), approvers, this),
                     1);
    auto* discRow = new QHBoxLayout;
    discRow->setSpacing(6);
    const QColor discFill = expense_approver_colors::lightBrand(parent);
    struct ExpenseCardDisc {
        const char* icon;
        QString tooltip;
        std::function<void()> onTap;
        qreal size;
        QColor color;
        bool canBeBusy;
    };
    // The order of the table is the order on screen. A card with only restore and edit history set
    // shows those two, in that order, and restore is its busy disc.
    const ExpenseCardDisc discTable[] = {
        {"assets/svgs/edit.svg", texts.edit_item(), actions.onEdit, 32, brand, false},
        {"assets/svgs/archive_in_icon.svg", texts.ticketTemplateTexts().ticket_template_archive(),
         actions.onArchive, 36, QColor::fromRgba(0xFFDC3545), true},
        {"assets/svgs/archive_icon.svg", texts.restore_action(), actions.onRestore, 36, brand,
         true},
        {"assets/svgs/expense_limit_history_icon.svg", texts.action_edit_history(),
         actions.onEditHistory, 32, brand, false},
    };
    for (const ExpenseCardDisc& entry : discTable) {
        if (!entry.onTap) {
            continue;
        }
        // The fill is chosen by comparing the colour with the one in the archive entry, so the two
        // values have to be changed together.
        const bool red = entry.color == QColor::fromRgba(0xFFDC3545);
        auto* disc = new RowActionDisc(QString::fromLatin1(entry.icon), entry.color,
                                       red ? QColor::fromRgba(0xFFFDECEE) : discFill, entry.tooltip,
                                       entry.onTap, this);
        disc->setDiscSize(entry.size);
        // The icon takes half the disc: 16 in a disc of 32, 18 in one of 36.
        disc->setIconSize(entry.size / 2);
        // There is room for one busy disc, and a later entry would replace an earlier one. This
        // relies on the caller setting either archive or restore, not both.
        if (entry.canBeBusy) {
            busyDisc_ = disc;
        }
        discs_.append(disc);
        discRow->addWidget(disc);
    }
    upper->addLayout(discRow);
    upper->setAlignment(discRow, Qt::AlignTop);
    column->addLayout(upper);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    // The HexArgb form keeps the alpha of the colour, which the plain hex name would drop.
    divider->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(expense_approver_colors::lightBrand(parent).name(QColor::HexArgb)));
    column->addWidget(divider);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(12);
    // An empty department list stands for all departments and is shown as a single chip saying so.
    const QStringList departments =
        row.departments.isEmpty()
            ? QStringList{texts.expenseApproverTexts().expense_approver_all_departments()}
            : expenseCardNames(row.departments);
    lower->addWidget(new ExpenseLabelledBlock(
                         texts.expenseApproverTexts().expense_approver_managed_departments(),
                         new ExpenseChipWrap(departments, this), this),
                     1);
    lower->addWidget(new ExpenseLimit(row.amount, this), 0, Qt::AlignTop);
    column->addLayout(lower);
    // Has to come after the loop above: until the busy disc is known, setBusy does nothing.
    setBusy(busy);
}

// The tooltips are translated texts, so the caller has to pass the text in the language the card
// was built with. The first match wins.
RowActionDisc* ExpenseApproverCard::disc(const QString& tooltip) const {
    for (RowActionDisc* disc : discs_) {
        if (disc->toolTip() == tooltip) {
            return disc;
        }
    }
    return nullptr;
}

void ExpenseApproverCard::setBusy(bool busy) {
    // A card with neither archive nor restore has no disc to mark, and the call is ignored.
    if (busyDisc_) {
        busyDisc_->setIsLoading(busy);
    }
}

void ExpenseApproverCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The insets leave room for the border and the shadow. In a card 100 high the box runs from
    // 1.5 to 97.5 and the shadow, moved down by 1.5, ends at 99, still inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5);
    // A soft shadow one pixel below the box.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 18));
    // Drawn before the box, which is then painted over it.
    painter.drawRoundedRect(box.translated(0, 1.5), 8, 8);
    painter.setBrush(expense_approver_colors::surface(this));
    painter.setPen(QPen(expense_approver_colors::lightBrand(this), 1));
    painter.drawRoundedRect(box, 8, 8);
}
