/*
 * Lets the user pick the assignees of a task being created, from a searchable list of company
 * members. The selection is not held in the dialog: it lives in the quick-create notifier for the
 * given scope, and each tap on a row, a pill's cross or the select-all box writes a new list
 * there. The notifier's listener then redraws the pills and the ticks. The dialog itself holds the
 * search text and visible_, the members that match it, which are rebuilt when the roster or the
 * search changes. As taps take effect at once, closing the dialog has nothing to hand back.
 */
#include "features/task/presentation/widgets/quick_create/choose_assignee_dialog.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/quick_create_member_list.h"
#include "features/task/presentation/widgets/quick_create/quick_create_sheet_chips.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// A member's picture in a thin ring.
QWidget* ringedAvatar(ProviderContainer& container, const CompanyMember& member, int size,
                      QWidget* parent) {
    // A member without a profile picture passes an empty string, along with the name. The size is
    // a diameter, and half of it is passed on: 20 becomes 10.
    auto* avatar = new CommonCachedAvatar(container, member.profile.value_or(QString()), size / 2.0,
                                          member.name, parent);
    avatar->setBackgroundColor(senderAvatarColor(member.name));
    // Mouse events go to the widget behind the avatar.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    return avatar;
}

} // namespace

ChooseAssigneeDialog::ChooseAssigneeDialog(ProviderContainer& container, TaskScope scope,
                                           QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), pickedRow_(new QWidget(this)),
      search_(new CommonSearchField(this, &container.timeSource())) {
    setObjectName(QStringLiteral("chooseAssigneeDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* header = new QWidget(this);
    header->setFixedHeight(34);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(texts.todoTexts().task_quick_choose_assignee(), header);
    applyTextStyle(title, AppTextStyle{16, 500});
    headerRow->addWidget(title, 1);
    auto* close =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), texts.close(), header);
    close->setObjectName(QStringLiteral("chooseAssigneeClose"));
    close->setIconSize(17);
    close->setThemeTinted(true);
    close->setOnTap([this] { Route::closeRouteOf(this); });
    headerRow->addWidget(close);
    column->addWidget(header);

    // The flow is not kept in a member. rebuildPicked() and pickedPills() fetch it through
    // pickedRow_->layout(), so it has to remain the layout of that widget.
    new QuillToolbarFlow(pickedRow_, 8);
    column->addWidget(pickedRow_);

    search_->setObjectName(QStringLiteral("chooseAssigneeSearch"));
    search_->setHintText(texts.todoTexts().task_quick_search_persons());
    search_->setFieldHeight(30);
    search_->setOnChanged([this](const QString& text) {
        // Compares trimmed texts, so a space typed after "an" does not rebuild the list.
        if (text.trimmed() != query_) {
            query_ = text.trimmed();
            rebuildList();
        }
    });
    // Resets the query and rebuilds here, without counting on setText() to report a change.
    search_->setOnClear([this] {
        search_->setText(QString());
        query_.clear();
        rebuildList();
    });
    column->addWidget(search_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent yet; setWidget() below hands it to the scroll area, which then owns it.
    auto* listBody = new QWidget;
    auto* listColumn = new QVBoxLayout(listBody);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    wait_ = new QWidget(listBody);
    auto* around = new QVBoxLayout(wait_);
    around->setContentsMargins(24, 24, 24, 24);
    around->addWidget(new AppLoadingIndicator(24, 3, QColor(), wait_), 0, Qt::AlignCenter);
    listColumn->addWidget(wait_);
    notice_ = new QLabel(listBody);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setContentsMargins(16, 16, 16, 16);
    applyTextStyle(notice_, AppTextStyle{13, 400});
    listColumn->addWidget(notice_);
    auto* allLabel = new QLabel(texts.select_all());
    applyTextStyle(allLabel, AppTextStyle{12, 500});
    // picked() and visible_ are read when the box is tapped, not when it is built, so the tap
    // works on the current search result and selection.
    selectAll_ = new CommonCheckBox(
        false, [this] { write(toggledAll(picked(), visible_)); }, allLabel, listBody);
    selectAll_->setObjectName(QStringLiteral("chooseAssigneeSelectAll"));
    selectAll_->setContentsMargins(4, 6, 4, 6);
    listColumn->addWidget(selectAll_);
    list_ = new QuickCreateMemberList(
        container_, 12, true,
        [this](const CompanyMember& member) { write(toggled(picked(), member)); }, listBody);
    list_->setObjectName(QStringLiteral("chooseAssigneeList"));
    list_->setAccessibleName(texts.todoTexts().task_quick_choose_assignee());
    listColumn->addWidget(list_);
    listColumn->addStretch(1);
    scroll->setWidget(listBody);
    column->addWidget(scroll, 1);

    container_.listen(companySelectMembersProvider, this, [this] { rebuildList(); });
    // A toggle only re-ticks the rows: the list keeps its place.
    container_.listen(quickCreateTaskNotifierProvider(scope_), this, [this] {
        // The pills are made anew while the rows stay, since a changed selection leaves the roster
        // and the search as they were.
        rebuildPicked();
        refreshTicks();
    });
    // The first fill has to come after the pill flow, the notice, the wait widget, the select-all
    // box and the list exist, because these two methods use them without checking.
    rebuildPicked();
    rebuildList();
}

QSize ChooseAssigneeDialog::sizeHint() const {
    const int height = int(ScreenSizeUtil::getScreenHeight(this) * kMaxHeightFactor);
    // The height is a share of the screen's height, cut to whole pixels, but not less than 240.
    return {kMaxWidth, std::max(240, height)};
}

void ChooseAssigneeDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    // The widget's background is translucent, so the corners outside this rounded shape let what
    // lies behind show through.
    p.drawRoundedRect(QRectF(rect()), 6, 6);
}

// Reads the selection from the notifier on each call, so there is no second copy to keep in step.
// The reference points into the notifier's state: finish with it, or copy it, before calling
// write().
const QList<CompanyMember>& ChooseAssigneeDialog::picked() const {
    return container_.read(quickCreateTaskNotifierProvider(scope_)).state().assignees;
}

// Returns a new list and leaves the given one alone. Members are matched by id: with A and B
// picked, toggling B gives A, and toggling C gives A, B, C. The order of the others is kept.
QList<CompanyMember> ChooseAssigneeDialog::toggled(const QList<CompanyMember>& picked,
                                                   const CompanyMember& member) {
    QList<CompanyMember> next;
    bool was = false;
    for (const CompanyMember& m : picked) {
        if (m.id == member.id) {
            was = true;
        } else {
            next.append(m);
        }
    }
    if (!was) {
        next.append(member);
    }
    return next;
}

// Works on the visible members only, so picks that the search hides survive. With A and D picked
// and A and B visible, not all visible ones are picked, so B is added: A, D, B. A second call
// finds both picked and removes them, leaving D.
QList<CompanyMember> ChooseAssigneeDialog::toggledAll(const QList<CompanyMember>& picked,
                                                      const QList<CompanyMember>& visible) {
    QSet<QString> pickedIds;
    for (const CompanyMember& m : picked) {
        pickedIds.insert(m.id);
    }
    QSet<QString> visibleIds;
    // Starts true, so an empty visible list takes the removal branch, removes nothing and returns
    // the picks unchanged.
    bool allPicked = true;
    for (const CompanyMember& m : visible) {
        visibleIds.insert(m.id);
        allPicked = allPicked && pickedIds.contains(m.id);
    }
    QList<CompanyMember> next;
    if (allPicked) {
        for (const CompanyMember& m : picked) {
            if (!visibleIds.contains(m.id)) {
                next.append(m);
            }
        }
        return next;
    }
    next = picked;
    for (const CompanyMember& m : visible) {
        if (!pickedIds.contains(m.id)) {
            next.append(m);
        }
    }
    return next;
}

// The row, select-all and cross callbacks change the selection through here. Nothing is redrawn
// directly; that is left to the listener set up in the constructor.
void ChooseAssigneeDialog::write(const QList<CompanyMember>& next) {
    container_.read(quickCreateTaskNotifierProvider(scope_)).setAssignees(next);
}

void ChooseAssigneeDialog::rebuildPicked() {
    QLayout* flow = pickedRow_->layout();
    // takeAt() detaches the item but deletes neither it nor its widget, so both are dealt with
    // here. It returns null once the flow is empty, which ends the loop.
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The tap that removes a pill comes from the cross inside that pill, so the widget
            // must not be destroyed while its callback may still be running. hide() takes it off
            // the screen at once and deleteLater() frees it from the event loop.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<CompanyMember>& members = picked();
    if (members.isEmpty()) {
        auto* none = new QLabel(
            AppLocalizations::orEnglish(this).todoTexts().task_quick_no_assignee(), pickedRow_);
        none->setObjectName(QStringLiteral("chooseAssigneeNone"));
        applyTextStyle(none, AppTextStyle{12, 400});
        applyTextColor(none, AppTextColorRole::mutedText);
        flow->addWidget(none);
        return;
    }
    for (const CompanyMember& member : members) {
        auto* pill = new QWidget(pickedRow_);
        pill->setObjectName(QStringLiteral("chooseAssigneePicked"));
        pill->setAccessibleName(member.name);
        pill->setToolTip(member.name);
        auto* row = new QHBoxLayout(pill);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(ringedAvatar(container_, member, 20, pill));
        // The cross can be tapped long after this loop, when the list behind `member` may have
        // been replaced, so the callback holds its own copy.
        const CompanyMember gone = member;
        row->addWidget(new QuickCreateClearCross(
            13, [this, gone] { write(toggled(picked(), gone)); }, std::nullopt, pill));
        flow->addWidget(pill);
    }
}

// Works out visible_ from the roster and the search, then shows either the list with its
// select-all box or a notice. It replaces the rows, so a change of selection alone goes to
// refreshTicks() instead.
void ChooseAssigneeDialog::rebuildList() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<QList<CompanyMember>>& roster =
        container_.read(companySelectMembersProvider).state();
    const auto showNotice = [&](const QString& text, AppTextColorRole role) {
        notice_->setText(text);
        applyTextColor(notice_, role);
        notice_->show();
    };
    // Everything starts hidden and empty, so each branch below only has to show its own part, and
    // select-all cannot act on members from an earlier search.
    visible_.clear();
    notice_->hide();
    selectAll_->hide();
    list_->hide();
    // Meant for a load with nothing to show yet: a reload that still has a value leaves the wait
    // widget hidden.
    wait_->setVisible(roster.isLoading() && !roster.hasValue());
    if (wait_->isVisible()) {
        list_->setMembers({}, {});
        return;
    }
    // Tested before the value, so an error takes the place of the list.
    if (roster.hasError()) {
        list_->setMembers({}, {});
        showNotice(AppLocalizationsExt::resolve_error(texts, roster.error().exception,
                                                      roster.error().message),
                   AppTextColorRole::error);
        return;
    }
    const QString lower = query_.toLower();
    if (roster.hasValue()) {
        const QList<CompanyMember>& all = roster.value();
        // An empty query takes the whole roster; otherwise a name matches when it contains the
        // query anywhere, in either case. Roster order is kept.
        if (lower.isEmpty()) {
            visible_ = all;
        } else {
            for (const CompanyMember& member : all) {
                if (member.name.contains(lower, Qt::CaseInsensitive)) {
                    visible_.append(member);
                }
            }
        }
    }
    // Covers an empty roster as well as a search without matches. The rows are emptied too, so
    // list_ and visible_ agree.
    if (visible_.isEmpty()) {
        list_->setMembers({}, {});
        showNotice(texts.no_members_found(), AppTextColorRole::mutedText);
        return;
    }
    QSet<QString> pickedIds;
    for (const CompanyMember& m : picked()) {
        pickedIds.insert(m.id);
    }
    list_->setMembers(visible_, pickedIds);
    list_->show();
    selectAll_->show();
    // setMembers() was given the ticks of the rows, but the select-all box still has to be worked
    // out from the new visible_.
    refreshTicks();
}

// Brings the row ticks and the select-all box in line with the notifier without rebuilding any
// row.
void ChooseAssigneeDialog::refreshTicks() {
    QSet<QString> pickedIds;
    for (const CompanyMember& m : picked()) {
        pickedIds.insert(m.id);
    }
    list_->setTicked(pickedIds);
    const bool allPicked = std::all_of(visible_.cbegin(), visible_.cend(),
                                       [&](const auto& m) { return pickedIds.contains(m.id); });
    // all_of() is true for an empty range, so emptiness is tested apart. With A and B visible,
    // picks of A, B and D tick the box, while A alone does not.
    selectAll_->setValue(!visible_.isEmpty() && allPicked);
}

// Gives the ids in list order, or none while a notice stands in place of the list.
QStringList ChooseAssigneeDialog::visibleIds() const {
    QStringList ids;
    if (!list_->isHidden()) {
        for (const CompanyMember& member : list_->members()) {
            ids << member.id;
        }
    }
    return ids;
}

// Reads the layout and not the children of pickedRow_, because removed pills remain children until
// they are deleted. The name test leaves out the label shown when nobody is picked.
QList<QWidget*> ChooseAssigneeDialog::pickedPills() const {
    QList<QWidget*> pills;
    QLayout* flow = pickedRow_->layout();
    for (int i = 0; i < flow->count(); ++i) {
        QWidget* widget = flow->itemAt(i)->widget();
        if (widget && widget->objectName() == QLatin1String("chooseAssigneePicked")) {
            pills << widget;
        }
    }
    return pills;
}

QString ChooseAssigneeDialog::notice() const {
    // The label keeps its last text while hidden, so that text counts only when the label is
    // shown.
    return notice_->isHidden() ? QString() : notice_->text();
}

// Finishes when the dialog's route closes, or at once, without opening anything, if `context` has
// no Navigator.
QCoro::Task<void> showChooseAssigneeDialog(QWidget* context, ProviderContainer& container,
                                           TaskScope scope) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return;
    }
    auto* route = new DialogRoute(new ChooseAssigneeDialog(container, scope, context),
                                  QStringLiteral("choose_assignee"));
    navigator->push(route);
    QCoro::Task<QVariant> closing = route->result();
    // The route's result is dropped, since the choices are already in the notifier by the time the
    // dialog closes.
    co_await closing;
}
