/*
 * Builds the row of pills that shows and edits a new task's priority, due date, due time and
 * assignees. The notifier for the task scope holds the values: a tap opens a menu, picker or
 * dialog, the choice or a cross writes to the notifier, and the changed state comes back through
 * refresh, which rebuilds the pills. The pills therefore keep no editable values of their own.
 * Pickers run as coroutines that can outlast the widget, so they check that it still exists before
 * writing.
 */
#include "features/task/presentation/widgets/quick_create/quick_create_sheet_chips.h"

#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/pickers/calendar_util.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/choose_assignee_dialog.h"
#include "features/task/presentation/widgets/quick_create/choose_due_date_dialog.h"
#include "features/task/presentation/widgets/quick_create/quick_create_chips.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/date_time_context.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kPillHeight = 32;
constexpr int kPillPadH = 10;
constexpr int kIconBox = 20;
constexpr int kCross = 20;

// Every caller with the same scope must get its notifier this way, as the scope is the key that
// ties the pills to one draft.
QuickCreateTaskNotifier& sheetQuickOf(ProviderContainer& container, TaskScope scope) {
    return container.read(quickCreateTaskNotifierProvider(scope));
}

} // namespace

// ---- QuickCreateClearCross ----

QuickCreateClearCross::QuickCreateClearCross(qreal size, std::function<void()> onTap,
                                             std::optional<qreal> iconSize, QWidget* parent)
    : QAbstractButton(parent), size_(size), iconSize_(iconSize.value_or(size * 2 / 3)) {
    setObjectName(QStringLiteral("quickCreateClearCross"));
    setCursor(Qt::PointingHandCursor);
    // The size is a qreal while widgets take whole pixels, so it is rounded here and in sizeHint
    // alike. The icon keeps its fractional size: a cross of 18 without an icon size draws an icon
    // of 12.
    setFixedSize(int(std::lround(size)), int(std::lround(size)));
    setAccessibleName(AppLocalizations::orEnglish(parent).clear_field());
    // An empty action is never connected, since calling an empty std::function throws.
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

QSize QuickCreateClearCross::sizeHint() const {
    return {int(std::lround(size_)), int(std::lround(size_))};
}

void QuickCreateClearCross::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.colors.brandTintBg);
        // The radius is the full side, more than half of it, so Qt limits it and the tint comes
        // out as a circle.
        p.drawRoundedRect(QRectF(rect()), size_, size_);
    }
    const QRectF icon((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_);
    CommonSvg::paint(p, icon, QStringLiteral("assets/svgs/cross_icon.svg"),
                     theme.colorScheme.onSurfaceVariant());
}

// The cross draws no text, so the accessible name is its one translated part and has to be read
// again when the language changes.
void QuickCreateClearCross::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(AppLocalizations::orEnglish(this).clear_field());
    }
}

// ---- QuickCreateSheetPill ----

QuickCreateSheetPill::QuickCreateSheetPill(const QString& iconPath, const QString& label,
                                           std::function<void()> onTap, qreal iconWidth,
                                           qreal iconHeight, std::function<void()> onClear,
                                           QWidget* parent)
    : QAbstractButton(parent), iconPath_(iconPath), iconWidth_(iconWidth), iconHeight_(iconHeight) {
    setObjectName(QStringLiteral("quickCreateSheetPill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(label);
    setAccessibleName(label);
    // The cross is a child button that takes its own mouse events, so a click on it does not also
    // fire the pill's tap. Without a clear action there is no cross, and the size and paint code
    // test the pointer to reserve its space.
    if (onClear) {
        cross_ = new QuickCreateClearCross(kCross, std::move(onClear), 14, this);
    }
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

// Measuring and painting both use this font; if they differed, labels would be cut or leave a gap.
QFont QuickCreateSheetPill::labelFont() const {
    return withTextStyle(font(), AppTextStyle{12, 500});
}

QSize QuickCreateSheetPill::sizeHint() const {
    const int label = QFontMetrics(labelFont()).horizontalAdvance(text());
    // A 50 px label needs 20 + 20 + 6 + 50 + 1 = 97 px, or 119 with the cross and its 2 px gap.
    // The extra pixel keeps a label that just fits from being elided.
    return {kPillPadH * 2 + kIconBox + 6 + label + (cross_ ? kCross + 2 : 0) + 1, kPillHeight};
}

void QuickCreateSheetPill::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (cross_) {
        // The cross sits at half the usual side padding from the right edge: in a pill 119 px wide
        // it starts at 119 - 5 - 20 = 94. The right margin in paintEvent follows the same sum, so
        // change both together.
        cross_->move(width() - kPillPadH / 2 - kCross, (height() - kCross) / 2);
    }
}

void QuickCreateSheetPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The half pixel inset centres the 1 px outline on pixels, which keeps it sharp and inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? theme.colors.brandText : theme.colors.fieldBorder, 1));
    p.setBrush(underMouse() ? theme.colors.brandTintBg : QColor(Qt::transparent));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor ink = theme.colorScheme.onSurface;
    // Icons of different sizes are centred in one fixed box, so the label starts at x 36 whatever
    // the icon measures.
    const QRectF iconBox(kPillPadH, (height() - kIconBox) / 2.0, kIconBox, kIconBox);
    const QRectF icon(iconBox.center().x() - iconWidth_ / 2, iconBox.center().y() - iconHeight_ / 2,
                      iconWidth_, iconHeight_);
    CommonSvg::paint(p, icon, iconPath_, ink);
    p.setFont(labelFont());
    p.setPen(ink);
    const int left = kPillPadH + kIconBox + 6;
    const int right = cross_ ? kCross + kPillPadH / 2 + 2 : kPillPadH;
    // With the cross, 36 px on the left and 20 + 5 + 2 = 27 on the right are taken, leaving 56 of
    // 119 px for the label. A pill squeezed below that sum gets a width of 0 rather than a
    // negative one.
    const QRect label(left, 0, std::max(0, width() - left - right), height());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, label.width()));
}

// ---- QuickCreateAssigneeAvatarPill ----

QuickCreateAssigneeAvatarPill::QuickCreateAssigneeAvatarPill(ProviderContainer& container,
                                                             const CompanyMember& member,
                                                             std::function<void()> onTap,
                                                             std::function<void()> onRemove,
                                                             QWidget* parent)
    : QAbstractButton(parent), memberId_(member.id),
      cross_(new QuickCreateClearCross(18, std::move(onRemove), std::nullopt, this)) {
    setObjectName(QStringLiteral("quickCreateAssigneeAvatarPill"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The pill shows no name, so the member's name is given to screen readers and as a tooltip.
    setAccessibleName(member.name);
    setToolTip(member.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 4, 5);
    row->setSpacing(2);
    auto* avatar = new CommonCachedAvatar(container, member.profile.value_or(QString()), 11,
                                          member.name, this);
    avatar->setBackgroundColor(senderAvatarColor(member.name));
    // The avatar lies over the pill and would otherwise receive the click; letting mouse events
    // through makes a tap on the picture count as a tap on the pill.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar);
    row->addWidget(cross_);
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

void QuickCreateAssigneeAvatarPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme.colors.fieldBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// ---- QuickCreateSheetChips ----

QuickCreateSheetChips::QuickCreateSheetChips(ProviderContainer& container, TaskScope scope,
                                             bool canAssign, QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), canAssign_(canAssign),
      flow_(new QuillToolbarFlow(this, 8)) {
    setObjectName(QStringLiteral("quickCreateSheetChips"));
    container_.listen(
        quickCreateTaskNotifierProvider(scope_), this,
        [this](const QuickCreateTaskState& state) { refresh(state); }, true);
}

// Reads the layout itself, so the order is that in which refresh added the widgets. The first
// entry is the dropdown that holds the priority pill, not the pill.
QList<QWidget*> QuickCreateSheetChips::pills() const {
    QList<QWidget*> shown;
    for (int i = 0; i < flow_->count(); ++i) {
        if (QWidget* widget = flow_->itemAt(i)->widget()) {
            shown << widget;
        }
    }
    return shown;
}

void QuickCreateSheetChips::refresh(const QuickCreateTaskState& state) {
    // Only the four values the pills display are compared, so any other change of the state leaves
    // the pills, and a menu open on them, alone. On the first call nothing has been drawn yet and
    // the pills are always built.
    if (drawn_ && drawn_->priority == state.priority && drawn_->dueAt == state.dueAt &&
        drawn_->hasDueTime == state.hasDueTime && drawn_->assignees == state.assignees) {
        return;
    }
    drawn_ = state;
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
    while (QLayoutItem* item = flow_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, because a click on one of these very pills may
            // have led here and its handler may still be running. Hiding at once keeps the old
            // pills from showing beside the new ones meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The clear actions below capture this pointer, so the notifier has to live as long as the
    // pills built here.
    QuickCreateTaskNotifier* quick = &sheetQuickOf(container_, scope_);

    // The priority pill stays the menu's trigger while a priority is set.
    priorityDropdown_ = new AnchoredDropdown(this);
    // The label and the cross follow the same test: with a priority set, the pill shows its title
    // and a cross that resets it; without one, it shows the placeholder text and an empty clear
    // action, which means no cross.
    auto* priority = new QuickCreateSheetPill(
        QStringLiteral("assets/svgs/priority_list_icon.svg"),
        state.priority ? RequestTicketPriorityChoiceApi::localizedTitle(*state.priority, texts)
                       : texts.todoTexts().task_quick_priority(),
        [this] { priorityDropdown_->toggle(); }, 13, 15,
        state.priority ? std::function<void()>([quick] { quick->setPriority(std::nullopt); })
                       : std::function<void()>());
    priority->setObjectName(QStringLiteral("quickCreatePriorityPill"));
    priorityDropdown_->setTrigger(priority);
    priorityDropdown_->setMenuWidth(AnchoredDropdownWidth::fixed(QuickCreatePriorityMenu::kWidth));
    priorityDropdown_->setOffset({0, 4});
    // The title and the priorities are put together inside the builder, so they are read when the
    // dropdown asks for its menu, not when the pill is made.
    priorityDropdown_->setMenuBuilder([this](std::function<void()> close) -> QWidget* {
        const QList<RequestTicketPriority> values(
            std::begin(RequestTicketPriorityChoiceApi::values),
            std::end(RequestTicketPriorityChoiceApi::values));
        return new QuickCreatePriorityMenu(
            AppLocalizations::orEnglish(this).todoTexts().task_quick_priority(), values,
            [this, close](RequestTicketPriority picked) {
                // The menu closes first, because the new priority changes the state and refresh
                // then replaces this dropdown and its pill.
                close();
                sheetQuickOf(container_, scope_).setPriority(picked);
            },
            this);
    });
    flow_->addWidget(priorityDropdown_);

    auto* due = new QuickCreateSheetPill(
        QStringLiteral("assets/svgs/stopwatch_icon.svg"),
        state.dueAt ? UtilDateTimeParser::formatDateShort(*state.dueAt)
                    : texts.todoTexts().task_quick_due_date(),
        [this] {
            // The task object goes away when the lambda returns, but a QCoro coroutine keeps
            // running without it, so the click handler does not wait for the dialog.
            QCoro::Task<void> picking = pickDueDate();
            Q_UNUSED(picking);
        },
        16, 16,
        state.dueAt ? std::function<void()>([quick] { quick->setDueDate(std::nullopt); })
                    : std::function<void()>(),
        this);
    due->setObjectName(QStringLiteral("quickCreateDueDatePill"));
    flow_->addWidget(due);

    // A time needs a day to belong to, so this pill exists only with a due date. A date without a
    // time shows the text for adding one and no cross; once a time is set, it shows that time and
    // a cross that clears the time but leaves the date to its own pill.
    if (state.dueAt) {
        auto* time = new QuickCreateSheetPill(
            QStringLiteral("assets/svgs/clock_three_icon.svg"),
            state.hasDueTime ? UtilDateTimeParser::formatClockTimePaddedAmPm(*state.dueAt)
                             : texts.todoTexts().task_quick_add_time(),
            [this] {
                QCoro::Task<void> picking = pickDueTime();
                Q_UNUSED(picking);
            },
            16, 16,
            state.hasDueTime ? std::function<void()>([quick] { quick->setDueTime(std::nullopt); })
                             : std::function<void()>(),
            this);
        time->setObjectName(QStringLiteral("quickCreateDueTimePill"));
        flow_->addWidget(time);
    }

    // The assignee pills come last, so leaving here keeps the pills above complete.
    if (!canAssign_) {
        return;
    }
    if (state.assignees.isEmpty()) {
        auto* placeholder = new QuickCreateSheetPill(
            QStringLiteral("assets/svgs/users_outline_icon.svg"),
            texts.todoTexts().task_quick_assignee(), [this] { openAssignees(); }, 16, 16, {}, this);
        placeholder->setObjectName(QStringLiteral("quickCreateAssigneePill"));
        flow_->addWidget(placeholder);
        return;
    }
    for (const CompanyMember& member : state.assignees) {
        // The id is copied into the remove action, which runs long after this loop and its member
        // reference are gone.
        const QString id = member.id;
        flow_->addWidget(new QuickCreateAssigneeAvatarPill(
            container_, member, [this] { openAssignees(); },
            [quick, id] {
                // The list is rebuilt from the notifier's state at the time of the click, not from
                // the state drawn here. With A, B and C chosen, the cross of B sets A and C in
                // their old order; an id that is no longer there changes nothing.
                QList<CompanyMember> kept;
                for (const CompanyMember& m : quick->state().assignees) {
                    if (m.id != id) {
                        kept.append(m);
                    }
                }
                quick->setAssignees(kept);
            },
            this));
    }
}

QCoro::Task<void> QuickCreateSheetChips::pickDueDate() {
    // The dialog is awaited, and this widget may be destroyed before the answer comes; the
    // QPointer turns null then.
    QPointer<QuickCreateSheetChips> self(this);
    QCoro::Task<std::optional<QDate>> choosing =
        showChooseDueDateDialog(this, sheetQuickOf(container_, scope_).state().dueAt);
    const std::optional<QDate> day = co_await choosing;
    // No day means no choice was made, and the due date stays as it is. The widget check must come
    // before the write, which uses the container and scope members.
    if (day && self) {
        sheetQuickOf(container_, scope_).setDueDate(day);
    }
}

QCoro::Task<void> QuickCreateSheetChips::pickDueTime() {
    QPointer<QuickCreateSheetChips> self(this);
    const QTime now = DateTimeContext::toLocal(DateTimeContext::now()).time();
    // The picker starts at the current local time cut to the minute, so 14:05:37 is offered as
    // 14:05.
    QCoro::Task<std::optional<QTime>> choosing = CalendarUtil::showCustomTimePicker(
        this, QTime(now.hour(), now.minute()), TimePickerEntryMode::input,
        AppLocalizations::orEnglish(this).todoTexts().task_quick_add_time(), false);
    const std::optional<QTime> time = co_await choosing;
    // The same guard as for the day: without an answer, or without the widget, nothing is written.
    if (time && self) {
        sheetQuickOf(container_, scope_).setDueTime(time);
    }
}

void QuickCreateSheetChips::openAssignees() {
    // The dialog gets the container and scope and returns no value, so a changed choice reaches
    // the pills as a new state in refresh.
    QCoro::Task<void> showing = showChooseAssigneeDialog(this, container_, scope_);
    Q_UNUSED(showing);
}
