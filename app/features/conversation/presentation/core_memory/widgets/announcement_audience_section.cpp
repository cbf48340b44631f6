/*
 * Shows the audience of the announcement being created as a row of pills, each of which opens a
 * side sheet. The form state behind createCoreMemoryProvider is what everything is drawn from, and
 * every choice ends up there. The type and user sheets pop a value, which the section writes to
 * the form after its co_await. The department sheet writes to the form on each tick instead, and
 * its popped value is ignored. The user sheet therefore keeps its own selection until it is
 * confirmed, and leaving it by the cross drops that selection.
 */
#include "features/conversation/presentation/core_memory/widgets/announcement_audience_section.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/dialog_close_cross.h"
#include "common_widget/elided_label.h"
#include "core/logging/dev_log.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_audience_dropdown.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct AnnouncementAudienceLog {
    static constexpr char logName[] = "AnnouncementAudience";
};

const QColor kAudienceConfirmBlue(0x1D, 0x2A, 0xA6);

// The order here is the order of the rows in the type sheet, and a pick missing from this list
// cannot be chosen there.
constexpr CoreMemoryAudiencePick kTypeSheetPicks[] = {
    CoreMemoryAudiencePick::all,        CoreMemoryAudiencePick::bod,
    CoreMemoryAudiencePick::management, CoreMemoryAudiencePick::supervisor,
    CoreMemoryAudiencePick::department, CoreMemoryAudiencePick::custom};

// Takes the height of the top-level window if it has one, else the free height of the screen, else
// 800 when the widget is null or has no screen. The sheets take a share of it: in a window 1000
// high the user sheet is 600 high and the department list at most 500.
int screenHeightOf(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    if (window && window->height() > 0) {
        return window->height();
    }
    return widget && widget->screen() ? widget->screen()->availableGeometry().height() : 800;
}

QFont boldOf(const QFont& base, bool bold) {
    QFont font = base;
    font.setBold(bold);
    return font;
}

// A bordered, rounded pill: icon, one-line label, chevron.
class AudiencePickerPill : public QWidget {
public:
    AudiencePickerPill(const QString& iconPath, const QString& label, std::function<void()> onTap,
                       QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("audiencePickerPill"));
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(36);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(6);
        row->addWidget(new CommonSvg(iconPath, 16, 16, QColor(), this));
        label_ = new ElidedLabel(label, this);
        row->addWidget(label_, 1);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 16, 16,
                                     QColor(), this));
    }
    QString label() const { return label_->fullText(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap counts on release and only with the pointer still inside, so dragging off the pill
        // cancels it. An empty callback is allowed and does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && onTap_) {
            onTap_();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A pen one pixel wide is centred on its path, so the inset of half a pixel keeps the
        // whole line inside the widget; without it the outer half would be cut off. No brush is
        // set, so the inside stays unpainted.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setPen(QPen(ThemeController::themeOf(this).dividerColor, 1));
        p.drawPath(path);
    }

private:
    std::function<void()> onTap_;
    ElidedLabel* label_;
};

// With an empty title the row holds just the cross, pushed to the end by the stretch. The
// navigator is looked up at the tap and not here, because this runs while the sheet is still being
// constructed. The cross pops without a value, which the section treats as no choice made.
QWidget* sheetHeader(QWidget* sheet, const QString& title) {
    auto* header = new QWidget(sheet);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    if (!title.isEmpty()) {
        auto* caption = new QLabel(title, header);
        caption->setFont(boldOf(caption->font(), true));
        row->addWidget(caption);
    }
    row->addStretch();
    CommonInkWell* cross = makeDialogCloseCross(header);
    cross->setOnTap([sheet] {
        if (Navigator* navigator = Navigator::of(sheet)) {
            navigator->pop();
        }
    });
    row->addWidget(cross);
    return header;
}

// The six picks with a check mark on the current one; a tap closes with that pick.
class AudienceTypeSheet : public QWidget {
public:
    AudienceTypeSheet(CoreMemoryAudiencePick selected, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("audienceTypeSheet"));
        const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        column->addWidget(sheetHeader(this, {}));
        for (CoreMemoryAudiencePick pick : kTypeSheetPicks) {
            auto* row = new QWidget(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 8, 0, 8);
            line->addWidget(
                new CommonSvg(core_memory_audience_look::iconPath(pick), 21, 21, QColor(), row));
            auto* label = new QLabel(core_memory_audience_look::label(pick, texts), row);
            label->setFont(boldOf(label->font(), pick == selected));
            line->addWidget(label, 1);
            if (pick == selected) {
                line->addWidget(
                    new CommonSvg(QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"), 18,
                                  18, QColor(), row));
            }
            auto* tap = new CommonInkWell(
                row,
                [this, pick] {
                    if (Navigator* navigator = Navigator::of(this)) {
                        // The pick travels as its name, and openTypeSheet turns it back with
                        // coreMemoryAudiencePickFromName, so the two conversions have to stay each
                        // other's inverse.
                        navigator->pop(QVariant::fromValue(coreMemoryAudiencePickName(pick)));
                    }
                },
                this);
            tap->setAccessibleName(core_memory_audience_look::label(pick, texts));
            column->addWidget(tap);
        }
    }
};

// The look the three sheets share. They differ in scrollControlled alone: false for the fixed rows
// of the type sheet, true for the two sheets that take a share of the window height.
ModalSheetOptions audienceSheetLook(QWidget* context, bool scrollControlled) {
    ModalSheetOptions options;
    options.backgroundColor = ThemeController::themeOf(context).colorScheme.surface;
    options.topCornerRadius = 16;
    options.isScrollControlled = scrollControlled;
    return options;
}

QWidget* avatarOf(const QString& name, QWidget* parent) {
    auto* avatar = new QLabel(AudienceUserSelectSheet::initialOf(name), parent);
    // The radius of 14 in the style sheet is half of this side, which makes the label a circle.
    // Change the two together.
    avatar->setFixedSize(28, 28);
    avatar->setAlignment(Qt::AlignCenter);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    avatar->setStyleSheet(
        QStringLiteral("QLabel { border-radius: 14px; background: %1; color: %2; }")
            .arg(theme.colorScheme.primaryContainer().name(),
                 theme.colorScheme.onPrimaryContainer().name()));
    return avatar;
}

} // namespace

AnnouncementAudienceSection::AnnouncementAudienceSection(ProviderContainer& container,
                                                         QWidget* parent)
    : QWidget(parent), container_(container), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("announcementAudienceSection"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    container_.listen(createCoreMemoryProvider, this, [this] { rebuild(); });
    // Draws the first row without waiting for the form to change.
    rebuild();
}

QStringList AnnouncementAudienceSection::pillLabels() const {
    QStringList labels;
    for (QWidget* pill : pills_) {
        // The header can offer the pills only as QWidget, since their class is local to this file.
        // The cast holds as long as rebuild appends nothing but AudiencePickerPill to pills_.
        labels.append(static_cast<AudiencePickerPill*>(pill)->label());
    }
    return labels;
}

// Redraws the row from the form, but only if something visible changed. The key joins the pick,
// the stored flag and the two list sizes, so custom with three members ends in "/0/3/0". Sizes are
// enough because the labels print counts, not names: swapping one member for another leaves the
// row as it is. Anything new that a label shows must join the key, or the row will go stale.
void AnnouncementAudienceSection::rebuild() {
    const CreateCoreMemoryState& form = container_.read(createCoreMemoryProvider).state();
    const QString shown = QStringLiteral("%1/%2/%3/%4")
                              .arg(int(form.audience))
                              .arg(form.storedAudience ? 1 : 0)
                              .arg(form.audienceUserIds.size())
                              .arg(form.audienceDepartmentIds.size());
    // The test for an empty pills_ lets a first build through whatever the key is.
    if (shown == shown_ && !pills_.isEmpty()) {
        return;
    }
    shown_ = shown;
    for (QWidget* pill : pills_) {
        // A pill's own tap may have led here.
        pill->hide();
        // Until the event loop deletes them, the old pills are still children of this widget and
        // still in the row. A hidden widget takes no room in a layout, so the new pills get the
        // full width at once.
        pill->deleteLater();
    }
    pills_.clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Takes the opener as a pointer to a member coroutine, so that each pill can carry its own.
    // The first pill added is always the type pill, and pillLabels keeps that order.
    const auto add = [this](const QString& icon, const QString& label,
                            QCoro::Task<void> (AnnouncementAudienceSection::*open)()) {
        auto* pill = new AudiencePickerPill(
            icon, label,
            [this, open] {
                // The coroutine runs on without its handle until the sheet closes, so a tap does
                // not block.
                QCoro::Task<void> opening = (this->*open)();
                Q_UNUSED(opening);
            },
            this);
        row_->addWidget(pill, 1);
        pills_.append(pill);
    };
    // A stored audience no pick stands for shows as such until another pick is made.
    add(core_memory_audience_look::iconPath(form.audience),
        form.storedAudience ? texts.conversationTexts().core_memory_audience_selected_roles()
                            : core_memory_audience_look::label(form.audience, texts),
        &AnnouncementAudienceSection::openTypeSheet);
    const QString listIcon = QStringLiteral("assets/svgs/bullet_list_icon.svg");
    // Three chosen ids give the label followed by "(3)"; with none chosen the label stands alone,
    // without a "(0)".
    const auto counted = [](const QString& label, qsizetype count) {
        return count > 0 ? QStringLiteral("%1 (%2)").arg(label).arg(count) : label;
    };
    // Only these two picks need a further choice, so only they get a second pill. Its count comes
    // from the same list that its sheet edits.
    if (form.audience == CoreMemoryAudiencePick::custom) {
        add(listIcon,
            counted(texts.conversationTexts().core_memory_select_user(),
                    form.audienceUserIds.size()),
            &AnnouncementAudienceSection::openUserSheet);
    } else if (form.audience == CoreMemoryAudiencePick::department) {
        add(listIcon,
            counted(texts.conversationTexts().core_memory_select_department(),
                    form.audienceDepartmentIds.size()),
            &AnnouncementAudienceSection::openDepartmentSheet);
    }
}

QCoro::Task<void> AnnouncementAudienceSection::openTypeSheet() {
    // The section can be destroyed while the sheet is open. A QPointer turns null then, so after
    // the co_await members may be reached only through self, once it has been checked.
    const QPointer<AnnouncementAudienceSection> self(this);
    const CoreMemoryAudiencePick current =
        container_.read(createCoreMemoryProvider).state().audience;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this, [current](QWidget* sheet) { return new AudienceTypeSheet(current, sheet); },
        audienceSheetLook(this, false));
    const QVariant result = co_await std::move(showing);
    if (!self) {
        co_return;
    }
    // A result that names no pick, as when the sheet is closed by its cross, leaves the form
    // unchanged.
    if (const std::optional<CoreMemoryAudiencePick> pick =
            coreMemoryAudiencePickFromName(result.toString())) {
        self->container_.read(createCoreMemoryProvider).setAudience(*pick);
    }
}

QCoro::Task<void> AnnouncementAudienceSection::openUserSheet() {
    const QPointer<AnnouncementAudienceSection> self(this);
    const QStringList initial = container_.read(createCoreMemoryProvider).state().audienceUserIds;
    // The builder captures the container and a copy of the ids rather than this, so it does not
    // depend on the section being alive when it runs.
    ProviderContainer* container = &container_;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [container, initial](QWidget* sheet) {
            return new AudienceUserSelectSheet(*container, initial, sheet);
        },
        audienceSheetLook(this, true));
    const QVariant result = co_await std::move(showing);
    // The type check separates leaving from choosing nobody. The cross brings no list and the form
    // stays as it was, while confirming with no box ticked brings an empty list, which is written
    // like any other.
    if (self && result.typeId() == QMetaType::QStringList) {
        self->container_.read(createCoreMemoryProvider).setAudienceUserIds(result.toStringList());
    }
}

// Has no QPointer like its siblings because nothing of the section is touched after the co_await.
// No starting ids are passed either: the sheet reads its ticks from the form itself.
QCoro::Task<void> AnnouncementAudienceSection::openDepartmentSheet() {
    ProviderContainer* container = &container_;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [container](QWidget* sheet) {
            return new AudienceDepartmentSelectSheet(*container, sheet);
        },
        audienceSheetLook(this, true));
    // Each tick reached the editor already.
    const QVariant ignored = co_await std::move(showing);
    Q_UNUSED(ignored);
}

AudienceUserSelectSheet::AudienceUserSelectSheet(ProviderContainer& container,
                                                 const QStringList& initialIds, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("audienceUserSelectSheet"));
    // Drops repeated ids and keeps the first of each in place, so a, b, a becomes a, b. The linear
    // search is run for every id, here and in the other methods, in return for keeping the order
    // of choice.
    for (const QString& id : initialIds) {
        if (!selected_.contains(id)) {
            selected_.append(id);
        }
    }
    // A fixed height keeps the sheet from changing size when the spinner gives way to the list or
    // to an error.
    setFixedHeight(int(screenHeightOf(parent) * 0.6));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->addWidget(sheetHeader(this, {}));
    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(new AppLoadingIndicator(28, 3, QColor(), body_), 0, Qt::AlignCenter);
    column->addWidget(body_, 1);
    auto* confirm = new CommonButton(AppLocalizations::orEnglish(parent).confirm(), this);
    confirm->setBgColor(kAudienceConfirmBlue);
    confirm->setButtonHeight(50);
    confirm->setOnPressed([this] { this->confirm(); });
    confirm_ = confirm;
    column->addWidget(confirm);
    // Has to come last: the coroutine runs at once up to its first suspension, and showBody at its
    // end needs body_ and its layout.
    QCoro::Task<void> loading = loadMembers();
    Q_UNUSED(loading);
}

QString AudienceUserSelectSheet::initialOf(const QString& name) {
    // Trimming first keeps a leading space from becoming the initial: " anna" gives "A".
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

// Fetches the pages one after another and shows the body once, at the end. Until then the spinner
// stays. The shared pointer to the datasource lives in the coroutine, so the source outlasts the
// sheet if that is closed during a fetch.
QCoro::Task<void> AudienceUserSelectSheet::loadMembers() {
    const QPointer<AudienceUserSelectSheet> self(this);
    const std::shared_ptr<MemberRemoteDatasource> source =
        container_.read(memberRemoteDatasourceProvider);
    QList<CompanyMember> collected;
    qint64 page = 1;
    qint64 lastPage = 1;
    std::optional<QString> failure;
    // Both counters start at 1, so the first page is fetched before the page count is known. Each
    // reply then sets lastPage: with 3 the loop fetches pages 1, 2 and 3 and ends when page
    // reaches 4; with 0 it ends after the first.
    while (lastPage >= page) {
        QCoro::Task<Result<CompanyMemberListResponse>> fetching =
            source->fetchCompanyMembers(int(page), QStringLiteral("active"));
        const Result<CompanyMemberListResponse> result = co_await std::move(fetching);
        // Checked after every fetch, before any member is touched, since closing the sheet
        // destroys it while the request is still running.
        if (!self) {
            co_return;
        }
        if (const Failure* failed = result.failure()) {
            failure = failed->message;
            devLogAs<AnnouncementAudienceLog>(
                QStringLiteral("_UserSelectSheet: page %1 failed — %2")
                    .arg(page)
                    .arg(failed->message));
            // Leaves the loop but not the method. Members from earlier pages still reach members_,
            // yet showBody sees the error and shows that instead of a partial list.
            break;
        }
        collected.append(result.success()->data.members);
        lastPage = result.success()->data.meta.lastPage;
        ++page;
    }
    members_ = collected;
    error_ = failure;
    loading_ = false;
    showBody();
}

// Replaces whatever body_ holds with either the error or the list. takeAt hands the layout item
// over to the caller, hence the delete, but the widget belongs to its parent and needs its own
// deleteLater.
void AudienceUserSelectSheet::showBody() {
    QLayout* column = body_->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    // These pointed at widgets that are now on their way out. They are reset before the early
    // return below, so that on an error the accessors give null or an empty list and showSelection
    // has nothing to update.
    boxes_.clear();
    selectAll_ = nullptr;
    errorLabel_ = nullptr;
    if (error_) {
        errorLabel_ = new QLabel(*error_, body_);
        errorLabel_->setAlignment(Qt::AlignCenter);
        errorLabel_->setWordWrap(true);
        QPalette palette = errorLabel_->palette();
        palette.setColor(QPalette::WindowText, ThemeController::themeOf(this).hintColor);
        errorLabel_->setPalette(palette);
        column->addWidget(errorLabel_);
        return;
    }
    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    selectAll_ = new CommonCheckBox(
        false, [this] { toggleAll(); }, new QLabel(AppLocalizations::orEnglish(this).select_all()),
        list);
    rows->addWidget(selectAll_);
    for (const CompanyMember& member : members_) {
        auto* label = new QWidget;
        auto* line = new QHBoxLayout(label);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(avatarOf(member.name, label));
        line->addWidget(new ElidedLabel(member.name, label), 1);
        // Every box starts unticked, as showSelection sets them all at the end. The id is copied
        // into the callback because the loop variable is gone by the time of a tap.
        auto* box = new CommonCheckBox(
            false, [this, id = member.id] { toggle(id); }, label, list);
        box->setAccessibleName(member.name);
        rows->addWidget(box);
        // One box per member, in the same order: showSelection finds the member of a box by its
        // index, so a member skipped here would shift every tick after it.
        boxes_.append(box);
    }
    rows->addStretch();
    // The list was made without a parent; the scroll area becomes its owner here.
    scroll->setWidget(list);
    column->addWidget(scroll);
    showSelection();
}

// Carries selected_ to the boxes, not the other way round. Each change goes to selected_ first and
// then through here, so a member's box and "Select All" cannot drift apart.
void AudienceUserSelectSheet::showSelection() {
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        boxes_.at(i)->setValue(selected_.contains(members_.at(i).id));
    }
    if (selectAll_) {
        selectAll_->setValue(allSelected());
    }
}

bool AudienceUserSelectSheet::allSelected() const {
    // std::all_of is true for an empty range, so without the first test "Select All" would show as
    // ticked when there are no members. Selected ids that are not listed do not affect the answer.
    return !members_.isEmpty() &&
           std::all_of(members_.begin(), members_.end(), [this](const CompanyMember& member) {
               return selected_.contains(member.id);
           });
}

void AudienceUserSelectSheet::toggle(const QString& id) {
    if (selected_.contains(id)) {
        selected_.removeAll(id);
    } else {
        selected_.append(id);
    }
    showSelection();
}

void AudienceUserSelectSheet::toggleAll() {
    // Either way, ids of members who are not listed go.
    const bool all = allSelected();
    // The answer of allSelected has to be taken before this line, as nothing is selected after it.
    selected_.clear();
    // With a, b and c listed and only a selected, the first call selects all three and the next
    // one selects none.
    if (!all) {
        for (const CompanyMember& member : members_) {
            // Keeps the selection free of repeats should a member turn up twice, for example on
            // two pages.
            if (!selected_.contains(member.id)) {
                selected_.append(member.id);
            }
        }
    }
    showSelection();
}

// Returns selected_ as it stands, with no wait for the members. Pressed during the load or after a
// failed one, it gives back the ids the sheet was opened with, without repeats. The value has to
// remain a QStringList, since openUserSheet checks for that type.
void AudienceUserSelectSheet::confirm() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(QVariant(selected_));
    }
}

AudienceDepartmentSelectSheet::AudienceDepartmentSelectSheet(ProviderContainer& container,
                                                             QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("audienceDepartmentSelectSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->addWidget(sheetHeader(
        this,
        AppLocalizations::orEnglish(parent).conversationTexts().core_memory_select_department()));
    body_ = new QWidget(this);
    // rebuild uses this layout without a null check, so it must be set before the first call.
    body_->setLayout(new QVBoxLayout);
    body_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);
    container_.listen(activeDepartmentsProvider, this, [this] { rebuild(); });
    // A change in the form only sets the ticks of the boxes that are there. Going through rebuild
    // would replace the box just tapped and send the list back to its top. While a message or the
    // spinner shows, boxes_ is empty and the loop does nothing.
    container_.listen(createCoreMemoryProvider, this, [this] {
        const QStringList& chosen =
            container_.read(createCoreMemoryProvider).state().audienceDepartmentIds;
        for (qsizetype i = 0; i < boxes_.size(); ++i) {
            boxes_.at(i)->setValue(chosen.contains(ids_.at(i)));
        }
    });
    rebuild();
}

// Shows one of four things, tested in this order: spinner, error, "no data" text, list. The lists
// and message_ are cleared first, so they describe just what is on screen.
void AudienceDepartmentSelectSheet::rebuild() {
    QLayout* column = body_->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    boxes_.clear();
    ids_.clear();
    message_ = nullptr;
    const AsyncValue<QList<Department>>& value = container_.read(activeDepartmentsProvider).state();
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The spinner is for a first load. A reload that still holds the earlier departments goes on
    // to the cases below.
    if (value.isLoading() && !value.hasValue()) {
        column->addWidget(new AppLoadingIndicator(28, 3, QColor(), body_));
        return;
    }
    // Tested before the value, so a failure is shown even if earlier departments are still held.
    if (value.hasError()) {
        message_ = new QLabel(value.error().message, body_);
        QPalette palette = message_->palette();
        palette.setColor(QPalette::WindowText, theme.colorScheme.error);
        message_->setPalette(palette);
        column->addWidget(message_);
        return;
    }
    const QList<Department> ordered =
        orderDepartmentsDepthFirst(value.hasValue() ? value.value() : QList<Department>());
    // Covers both an empty reply and a state with no value, for which an empty list was put in
    // above.
    if (ordered.isEmpty()) {
        message_ = new QLabel(AppLocalizations::orEnglish(this).no_data_available(), body_);
        column->addWidget(message_);
        return;
    }
    const QStringList chosen =
        container_.read(createCoreMemoryProvider).state().audienceDepartmentIds;
    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const Department& department : ordered) {
        auto* label = new QWidget;
        auto* line = new QHBoxLayout(label);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new CommonSvg(QStringLiteral("assets/svgs/organization_chart.svg"), 21, 21,
                                      QColor(), label));
        line->addWidget(new ElidedLabel(department.name, label), 1);
        auto* box = new CommonCheckBox(
            chosen.contains(department.id), [this, id = department.id] { toggle(id); }, label,
            list);
        box->setAccessibleName(department.name);
        rows->addWidget(box);
        boxes_.append(box);
        // Appended in step with boxes_: the form listener pairs the two by index.
        ids_.append(department.id);
    }
    rows->addStretch();
    scroll->setWidget(list);
    list->adjustSize();
    // As tall as its rows, up to half the window height. In a window 1000 high, rows of 300 give
    // 300 and no scrolling, while rows of 800 give 500 and the rest scrolls.
    scroll->setFixedHeight(std::min(list->sizeHint().height(), int(screenHeightOf(this) * 0.5)));
    column->addWidget(scroll);
}

// The sheet holds no selection of its own: it copies the form's list, changes the copy and writes
// it back, and the form listener then updates the ticks. Chosen ids of departments that are not
// listed stay in, unlike in the user sheet, where "Select All" drops such ids.
void AudienceDepartmentSelectSheet::toggle(const QString& id) {
    CreateCoreMemoryNotifier& editor = container_.read(createCoreMemoryProvider);
    QStringList next = editor.state().audienceDepartmentIds;
    if (next.contains(id)) {
        next.removeAll(id);
    } else {
        next.append(id);
    }
    editor.setAudienceDepartmentIds(next);
}
