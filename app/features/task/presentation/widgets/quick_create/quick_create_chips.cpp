/*
 * Draws the priority, due-date and assignee controls of a quick-create task and writes the user's
 * choices into the draft held by the scope's notifier. The chips keep no choice of their own: a
 * tap calls a setter on the notifier, and the listener each chip registers then rebuilds its
 * content through refresh(). Each chip remembers in drawn_ the value it last built for, so draft
 * changes in other fields cost no rebuild. An unset value shows as a placeholder pill; a set one
 * shows as a removable tag, or as a stack of avatars for assignees. The menus report picks through
 * callbacks, and the assignee menu also listens to the draft to keep its ticks current.
 */
#include "features/task/presentation/widgets/quick_create/quick_create_chips.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/pickers/calendar_util.h"
#include "common_widget/tags/selected_tag_chip.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/quick_create_member_list.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/todo_texts.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/date_time_context.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kChipIcon = 14;
constexpr int kChipPadH = 10;
constexpr int kChipGap = 4;

// Empties a layout and disposes of its direct widgets. takeAt() hands over the item, which must be
// deleted here, while the widget belongs to its parent and is dealt with separately.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion is deferred because a refresh can start inside the click handler of the
            // very widget being removed. Hiding it first takes it off the screen without waiting
            // for the event loop.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Looks the notifier up on every call, so callers hold no reference to it between events.
QuickCreateTaskNotifier& quickOf(ProviderContainer& container, TaskScope scope) {
    return container.read(quickCreateTaskNotifierProvider(scope));
}

} // namespace

// ---- QuickCreatePlaceholderPill ----

QuickCreatePlaceholderPill::QuickCreatePlaceholderPill(const QString& label,
                                                       std::function<void()> onTap,
                                                       const QString& iconPath, QWidget* parent)
    : QAbstractButton(parent), iconPath_(iconPath) {
    setObjectName(QStringLiteral("quickCreatePlaceholderPill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLabel(label);
    // An empty callback is allowed and leaves the pill without an action; calling an empty
    // std::function would throw.
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

// sizeHint() depends on the text and the size policy is fixed, so a new label needs
// updateGeometry() for the layout to give it a new width, besides the repaint.
void QuickCreatePlaceholderPill::setLabel(const QString& label) {
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

// Shared by sizeHint() and paintEvent(); measuring with one font and drawing with another would
// clip the label or leave a gap.
QFont QuickCreatePlaceholderPill::labelFont() const {
    return withTextStyle(font(), AppTextStyle{12, 500});
}

QSize QuickCreatePlaceholderPill::sizeHint() const {
    const int label = QFontMetrics(labelFont()).horizontalAdvance(text());
    // Padding, icon and gap take 20 + 14 + 4 = 38 pixels, and one more is spare for rounding. A
    // label 60 wide gives 99, of which paintEvent() offers 62 to the text.
    return {kChipPadH * 2 + kChipIcon + kChipGap + label + 1, kHeight};
}

void QuickCreatePlaceholderPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Half a pixel inward on each side puts the one-pixel outline fully inside the widget; on the
    // bare rect, half of it would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme.colors.fieldBorder, 1));
    p.setBrush(underMouse() ? theme.colors.brandTintBg : QColor(Qt::transparent));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor ink = theme.colorScheme.onSurfaceVariant();
    CommonSvg::paint(p, QRectF(kChipPadH, (height() - kChipIcon) / 2.0, kChipIcon, kChipIcon),
                     iconPath_, ink);
    p.setFont(labelFont());
    p.setPen(ink);
    p.drawText(QRect(kChipPadH + kChipIcon + kChipGap, 0,
                     width() - kChipPadH * 2 - kChipIcon - kChipGap + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    // Drawn last so that the thicker focus ring covers the normal outline.
    if (hasFocus()) {
        p.setPen(QPen(theme.colors.brandText, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
}

// ---- QuickCreatePriorityMenu ----

QuickCreatePriorityMenu::QuickCreatePriorityMenu(
    const QString& title, const QList<RequestTicketPriority>& priorities,
    std::function<void(RequestTicketPriority)> onSelected, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quickCreatePriorityMenu"));
    setFixedWidth(kWidth);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    auto* band = new QLabel(title, this);
    band->setContentsMargins(12, 6, 12, 6);
    applyTextStyle(band, AppTextStyle{12, 600});
    applyTextColor(band, AppTextColorRole::mutedText);
    column->addWidget(band);
    for (const RequestTicketPriority priority : priorities) {
        auto* label = new QLabel(RequestTicketPriorityChoiceApi::localizedTitle(priority, texts));
        label->setContentsMargins(12, 8, 12, 8);
        applyTextStyle(label, AppTextStyle{13, 400});
        // Each row's handler keeps its own copies of the callback and the priority, so neither the
        // constructor's arguments nor the loop variable need to outlive this loop.
        auto* row = new CommonInkWell(
            label, [onSelected, priority] { onSelected(priority); }, this);
        row->setObjectName(QStringLiteral("quickCreatePriorityRow"));
        row->setAccessibleName(label->text());
        column->addWidget(row);
        rows_.append({priority, row});
    }
}

// Searches the rows in the order they were built and returns nullptr for a priority that was not
// in the list given to the constructor.
QWidget* QuickCreatePriorityMenu::rowOf(RequestTicketPriority priority) const {
    for (const auto& [value, row] : rows_) {
        if (value == priority) {
            return row;
        }
    }
    return nullptr;
}

// ---- QuickCreatePriorityChip ----

QuickCreatePriorityChip::QuickCreatePriorityChip(ProviderContainer& container, TaskScope scope,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("quickCreatePriorityChip"));
    row_->setContentsMargins(0, 0, 0, 0);
    // The constructor builds no content itself; the chip stays empty until this listener calls
    // refresh().
    container_.listen(
        quickCreateTaskNotifierProvider(scope_), this,
        [this](const QuickCreateTaskState& state) { refresh(state); }, true);
}

// Swaps the whole content between a tag with a remove action and a dropdown with a placeholder
// trigger, depending on whether a priority is set.
void QuickCreatePriorityChip::refresh(const QuickCreateTaskState& state) {
    // Testing drawn_ itself first keeps "nothing built yet" apart from "built for no priority", so
    // a first refresh with an unset priority still creates the pill.
    if (drawn_ && *drawn_ == state.priority) {
        return;
    }
    drawn_ = state.priority;
    clearLayout(row_);
    // The old dropdown was in the row just cleared and is due for deletion, so the pointer must
    // not survive into the branch that shows a tag.
    dropdown_ = nullptr;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (state.priority) {
        shown_ = new SelectedTagChip(
            RequestTicketPriorityChoiceApi::localizedTitle(*state.priority, texts),
            [this] { quickOf(container_, scope_).setPriority(std::nullopt); }, this);
        row_->addWidget(shown_);
        return;
    }
    dropdown_ = new AnchoredDropdown(this);
    // The tap handler reads dropdown_ when it runs. That works because the pill and its dropdown
    // are always replaced together in one refresh.
    auto* pill = new QuickCreatePlaceholderPill(
        texts.todoTexts().task_quick_priority(), [this] { dropdown_->toggle(); },
        QStringLiteral("assets/svgs/priority_list_icon.svg"));
    dropdown_->setTrigger(pill);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::fixed(QuickCreatePriorityMenu::kWidth));
    dropdown_->setOffset({0, 4});
    dropdown_->setMenuBuilder([this](std::function<void()> close) -> QWidget* {
        const QList<RequestTicketPriority> values(
            std::begin(RequestTicketPriorityChoiceApi::values),
            std::end(RequestTicketPriorityChoiceApi::values));
        return new QuickCreatePriorityMenu(
            AppLocalizations::orEnglish(this).todoTexts().task_quick_priority(), values,
            [this, close](RequestTicketPriority picked) {
                // Closing comes first, while the dropdown is still in place: setting the priority
                // can lead into refresh(), which clears the row that holds it.
                close();
                quickOf(container_, scope_).setPriority(picked);
            },
            this);
    });
    shown_ = pill;
    row_->addWidget(dropdown_);
}

// ---- QuickCreateDueDateChip ----

QuickCreateDueDateChip::QuickCreateDueDateChip(ProviderContainer& container, TaskScope scope,
                                               QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("quickCreateDueDateChip"));
    row_->setContentsMargins(0, 0, 0, 0);
    container_.listen(
        quickCreateTaskNotifierProvider(scope_), this,
        [this](const QuickCreateTaskState& state) { refresh(state); }, true);
}

void QuickCreateDueDateChip::refresh(const QuickCreateTaskState& state) {
    // Compares the complete date and time, although the tag shows only what formatDate() returns;
    // a change of time alone still rebuilds the tag.
    if (drawn_ && *drawn_ == state.dueAt) {
        return;
    }
    drawn_ = state.dueAt;
    clearLayout(row_);
    if (state.dueAt) {
        shown_ = new SelectedTagChip(
            UtilDateTimeParser::formatDate(*state.dueAt),
            [this] { quickOf(container_, scope_).setDueAt(std::nullopt); }, this);
    } else {
        shown_ = new QuickCreatePlaceholderPill(
            AppLocalizations::orEnglish(this).todoTexts().task_quick_due_date(),
            [this] {
                // The task is started and let go. Destroying a QCoro task object does not cancel
                // its coroutine, so pickDate() carries on after this handler returns.
                QCoro::Task<void> picking = pickDate();
                Q_UNUSED(picking);
            },
            QStringLiteral("assets/svgs/alarm_icon.svg"), this);
    }
    row_->addWidget(shown_);
}

// Asks for a day, then for a time, and writes to the draft only when both are given. Cancelling
// the second step drops the day as well and leaves the draft as it was.
QCoro::Task<void> QuickCreateDueDateChip::pickDate() {
    // The chip can be destroyed while either picker is open. The coroutine does not keep it alive,
    // so self is tested after each await, before any member is touched.
    QPointer<QuickCreateDueDateChip> self(this);
    QCoro::Task<std::optional<QDate>> choosingDay =
        showCustomDatePicker(this, std::nullopt, std::nullopt, false, true);
    const std::optional<QDate> day = co_await choosingDay;
    if (!day || !self) {
        co_return;
    }
    // Read after the day is chosen, so the time picker starts from the present local hour and
    // minute, however long the first step took.
    const QTime now = DateTimeContext::toLocal(DateTimeContext::now()).time();
    QCoro::Task<std::optional<QTime>> choosingTime = CalendarUtil::showCustomTimePicker(
        this, QTime(now.hour(), now.minute()), TimePickerEntryMode::input, std::nullopt, true);
    const std::optional<QTime> time = co_await choosingTime;
    if (!time || !self) {
        co_return;
    }
    // The picks are wall-clock values and are joined in the app's zone, with seconds at zero: 5
    // March and 14:30 become 5 March 14:30:00 there.
    quickOf(container_, scope_)
        .setDueAt(QDateTime(*day, QTime(time->hour(), time->minute()), DateTimeContext::zone()));
}

// ---- QuickCreateOverflowPill ----

QuickCreateOverflowPill::QuickCreateOverflowPill(int count, QWidget* parent)
    : QWidget(parent), count_(count) {
    setObjectName(QStringLiteral("quickCreateOverflowPill"));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Caps the text at two digits: 7 gives "+7", 99 gives "+99", and 100 or more gives "99+".
QString QuickCreateOverflowPill::textFor(int count) {
    return count > 99 ? QStringLiteral("99+") : QStringLiteral("+%1").arg(count);
}

QSize QuickCreateOverflowPill::sizeHint() const {
    const QFont shown = withTextStyle(font(), AppTextStyle{11, 600});
    // The minimum width equals the height, so a short text sits in a circle and a longer one
    // stretches it into a pill. A text 10 wide gives 22, one 20 wide gives 30. The style here must
    // match the one in paintEvent().
    return {std::max(22, QFontMetrics(shown).horizontalAdvance(text()) + 10), 22};
}

void QuickCreateOverflowPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors.brandTintBg);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setFont(withTextStyle(font(), AppTextStyle{11, 600}));
    p.setPen(theme.colors.brandText);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- QuickCreateAssigneeStackPill ----

QuickCreateAssigneeStackPill::QuickCreateAssigneeStackPill(ProviderContainer& container,
                                                           const QList<CompanyMember>& members,
                                                           std::function<void()> onTap,
                                                           QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("quickCreateAssigneeStackPill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 8, 3);
    row->setSpacing(4);
    // At most kShown members get an avatar; the rest are only counted by the overflow pill.
    avatars_ = int(std::min<qsizetype>(kShown, members.size()));
    auto* stack = new QWidget(this);
    // The first avatar takes its full width and each further one adds kStep. Zero members need
    // their own case, as the formula would give kAvatar - kStep instead of nothing.
    stack->setFixedSize(avatars_ > 0 ? kStep * (avatars_ - 1) + kAvatar : 0, kAvatar);
    QStringList names;
    for (int i = 0; i < avatars_; ++i) {
        const CompanyMember& member = members.at(i);
        auto* avatar = new CommonCachedAvatar(container, member.profile.value_or(QString()),
                                              kAvatar / 2.0, member.name, stack);
        avatar->setBackgroundColor(senderAvatarColor(member.name));
        // Avatars are placed by hand, not by a layout. Qt stacks later children above earlier
        // ones, so where two overlap the later member is on top.
        avatar->move(kStep * i, 0);
        names << member.name;
    }
    row->addWidget(stack);
    if (members.size() > kShown) {
        // Counts only the members without an avatar: 5 members with a kShown of 3 would show "+2".
        overflow_ = new QuickCreateOverflowPill(int(members.size()) - kShown, this);
        row->addWidget(overflow_);
    }
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 14, 14,
                                 ThemeController::themeOf(this).colorScheme.onSurfaceVariant(),
                                 this));
    // Holds the names of the drawn members only, in the order of the list.
    setAccessibleName(names.join(QStringLiteral(", ")));
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

// Paints just the outline, whose colour also marks keyboard focus. The avatars, count and chevron
// are child widgets and paint themselves above it.
void QuickCreateAssigneeStackPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? theme.colors.brandText : theme.colors.fieldBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// ---- QuickCreateAssigneeMenu ----

QuickCreateAssigneeMenu::QuickCreateAssigneeMenu(ProviderContainer& container, TaskScope scope,
                                                 std::function<void(const CompanyMember&)> onToggle,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), onToggle_(std::move(onToggle)),
      search_(new CommonSearchField(this, &container.timeSource())),
      scroll_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("quickCreateAssigneeMenu"));
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(8);
    auto* header = new QLabel(texts.todoTexts().task_quick_choose_assignee(), this);
    applyTextStyle(header, AppTextStyle{14, 500});
    column->addWidget(header);
    search_->setObjectName(QStringLiteral("quickCreateAssigneeSearch"));
    search_->setHintText(texts.search());
    search_->setFieldHeight(32);
    search_->setOnChanged([this](const QString& text) {
        // The trimmed text is compared, so typing a space before or after the query does not
        // rebuild the list.
        if (text.trimmed() != query_) {
            query_ = text.trimmed();
            rebuild();
        }
    });
    // Resets query_ and rebuilds by itself, so clearing works whether or not setText() reports a
    // change.
    search_->setOnClear([this] {
        search_->setText(QString());
        query_.clear();
        rebuild();
    });
    column->addWidget(search_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    // Spinner, notice and list share one scrolling column; rebuild() decides which of them shows.
    wait_ = new QWidget(body);
    auto* around = new QVBoxLayout(wait_);
    around->addWidget(new AppLoadingIndicator(24, 3, QColor(), wait_), 0, Qt::AlignCenter);
    bodyColumn->addWidget(wait_);
    notice_ = new QLabel(body);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setContentsMargins(8, 16, 8, 16);
    applyTextStyle(notice_, AppTextStyle{13, 400});
    bodyColumn->addWidget(notice_);
    // A tap on a row goes out through onToggle_ and ticks nothing here. The tick follows when the
    // draft changes and the listener below passes the new ids to refreshTicks().
    list_ = new QuickCreateMemberList(
        container_, 14, false, [this](const CompanyMember& member) { onToggle_(member); }, body);
    list_->setObjectName(QStringLiteral("quickCreateAssigneeList"));
    list_->setAccessibleName(texts.todoTexts().task_quick_choose_assignee());
    bodyColumn->addWidget(list_);
    bodyColumn->addStretch(1);
    scroll_->setWidget(body);
    column->addWidget(scroll_, 1);
    // A roster change can alter which rows exist and needs a full rebuild, whereas a draft change
    // only alters ticks.
    container_.listen(companySelectMembersProvider, this, [this] { rebuild(); });
    container_.listen(quickCreateTaskNotifierProvider(scope_), this,
                      [this](const QuickCreateTaskState& state) {
                          QSet<QString> chosen;
                          for (const CompanyMember& member : state.assignees) {
                              chosen.insert(member.id);
                          }
                          refreshTicks(chosen);
                      });
    // Must come after the widgets above exist, as rebuild() uses the spinner, notice, list and
    // scroll area.
    rebuild();
}

// Starts with notice and list hidden, then turns on what the roster's state calls for. Whatever
// the state, the list receives the rows computed here, so an error or an empty search also clears
// out its earlier members.
void QuickCreateAssigneeMenu::rebuild() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<QList<CompanyMember>>& roster =
        container_.read(companySelectMembersProvider).state();
    notice_->hide();
    list_->hide();
    // Reloading a roster that already has a value does not ask for the spinner, so the known
    // members stay in view.
    wait_->setVisible(roster.isLoading() && !roster.hasValue());
    QList<CompanyMember> shown;
    if (wait_->isVisible()) {
    } else if (roster.hasError()) {
        notice_->setText(AppLocalizationsExt::resolve_error(texts, roster.error().exception,
                                                            roster.error().message));
        // One label serves both errors and the empty result, so each use has to set its own
        // colour.
        applyTextColor(notice_, AppTextColorRole::error);
        notice_->show();
    } else if (roster.hasValue()) {
        const QString lower = query_.toLower();
        if (lower.isEmpty()) {
            shown = roster.value();
        } else {
            for (const CompanyMember& member : roster.value()) {
                // Matches anywhere in the name, ignoring case: "an" finds both "Anna" and
                // "Jordan".
                if (member.name.contains(lower, Qt::CaseInsensitive)) {
                    shown.append(member);
                }
            }
        }
        if (shown.isEmpty()) {
            notice_->setText(texts.no_members_found());
            applyTextColor(notice_, AppTextColorRole::mutedText);
            notice_->show();
        }
    }
    // Ticks are read afresh from the draft, since rows that a search had filtered out may return
    // with a changed state.
    QSet<QString> chosen;
    for (const CompanyMember& member :
         container_.read(quickCreateTaskNotifierProvider(scope_)).state().assignees) {
        chosen.insert(member.id);
    }
    list_->setMembers(shown, chosen);
    list_->setVisible(!shown.isEmpty());
    // The menu grows with its list up to its height limit.
    scroll_->setMinimumHeight(std::min(scroll_->widget()->sizeHint().height(), kMaxHeight - 90));
    // The scroll area's minimum height has just changed, and this makes the menu take up the new
    // size at once.
    adjustSize();
}

void QuickCreateAssigneeMenu::refreshTicks(const QSet<QString>& chosen) {
    list_->setTicked(chosen);
}

QStringList QuickCreateAssigneeMenu::shownIds() const {
    QStringList ids;
    // isHidden() reports whether the list itself was hidden, while isVisible() would also be false
    // whenever the menu is not on screen.
    if (!list_->isHidden()) {
        for (const CompanyMember& member : list_->members()) {
            ids << member.id;
        }
    }
    return ids;
}

QString QuickCreateAssigneeMenu::notice() const {
    return notice_->isHidden() ? QString() : notice_->text();
}

// ---- QuickCreateAssigneeChip ----

QuickCreateAssigneeChip::QuickCreateAssigneeChip(ProviderContainer& container, TaskScope scope,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), dropdown_(new AnchoredDropdown(this)),
      trigger_(new QWidget), triggerRow_(new QHBoxLayout(trigger_)) {
    setObjectName(QStringLiteral("quickCreateAssigneeChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(dropdown_);
    triggerRow_->setContentsMargins(0, 0, 0, 0);
    // The dropdown keeps this one trigger for good; refresh() replaces only what is inside it. An
    // open menu therefore survives a change of assignees.
    dropdown_->setTrigger(trigger_);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::fixed(QuickCreateAssigneeMenu::kWidth));
    dropdown_->setOffset({0, 4});
    // The close callback is ignored on purpose of the flow: picking a member leaves the menu open,
    // so several can be toggled in a row.
    dropdown_->setMenuBuilder([this](std::function<void()>) -> QWidget* {
        return new QuickCreateAssigneeMenu(
            container_, scope_, [this](const CompanyMember& member) { toggle(member); }, this);
    });
    container_.listen(
        quickCreateTaskNotifierProvider(scope_), this,
        [this](const QuickCreateTaskState& state) { refresh(state); }, true);
}

// Works on a copy and compares by id, so a member whose other fields have changed still counts as
// chosen. A new pick goes to the end: toggling A twice in [A, B] gives [B], then [B, A].
QList<CompanyMember> QuickCreateAssigneeChip::toggled(const QList<CompanyMember>& chosen,
                                                      const CompanyMember& member) {
    QList<CompanyMember> next = chosen;
    const auto found = std::find_if(next.begin(), next.end(),
                                    [&](const CompanyMember& m) { return m.id == member.id; });
    if (found == next.end()) {
        next.append(member);
    } else {
        // Removes the first match only; a second entry with the same id would stay.
        next.erase(found);
    }
    return next;
}

// Starts from the notifier's present list rather than drawn_, so each toggle builds on the latest
// draft.
void QuickCreateAssigneeChip::toggle(const CompanyMember& member) {
    QuickCreateTaskNotifier& quick = quickOf(container_, scope_);
    quick.setAssignees(toggled(quick.state().assignees, member));
}

// Rebuilds the trigger's content when the list differs from the drawn one; a change of order
// counts as a difference too.
void QuickCreateAssigneeChip::refresh(const QuickCreateTaskState& state) {
    if (drawn_ && *drawn_ == state.assignees) {
        return;
    }
    drawn_ = state.assignees;
    clearLayout(triggerRow_);
    if (state.assignees.isEmpty()) {
        shown_ = new QuickCreatePlaceholderPill(
            AppLocalizations::orEnglish(this).todoTexts().task_quick_assignee(),
            [this] { dropdown_->toggle(); }, QStringLiteral("assets/svgs/custom_icon.svg"),
            trigger_);
    } else {
        shown_ = new QuickCreateAssigneeStackPill(
            container_, state.assignees, [this] { dropdown_->toggle(); }, trigger_);
    }
    triggerRow_->addWidget(shown_);
    // The trigger may have changed size, for instance from placeholder to avatars, so an open menu
    // has to be placed again.
    if (dropdown_->isOpen()) {
        dropdown_->reposition();
    }
}
