/*
 * Builds the department form and keeps its widgets in step with the DepartmentFormState behind
 * departmentFormProvider(key_). The constructor creates the header, the scrolling body and the
 * submit button, shows the current state, and listens for later ones. Edits travel the other way:
 * the controls call the notifier through form(), and the new state comes back through applyState,
 * which updates the switch, picker, chips, colours, button and error toast. The name field is the
 * exception: it is filled once and afterwards only reports its text. open() presents the sheet,
 * and submit() closes it after a successful save.
 */
#include "features/organization_chart/presentation/widgets/department_form_side_sheet.h"

#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/organization_chart/presentation/widgets/department_initials_tile.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/organization_chart_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kDepartmentFormBrand = 0xFF1D2AA6;
// Second argument to parseHexColor in applyState, so it plays a part only when the state has a
// colour code. Without a code the picker gets an invalid QColor instead, and no swatch is forced
// on the user.
constexpr QRgb kDepartmentFormDefaultSwatch = 0xFF2437E0;
// Shared by the chips, their rows and the loading squares. With squares 28 wide, the four of them
// start at 0, 36, 72 and 108.
constexpr int kDepartmentChipGap = 8;

// Places its children left to right, wrapping rows, 8 apart, and takes the height the rows
// need at its width.
class DepartmentChipWrap : public QWidget {
public:
    using QWidget::QWidget;

    // Positions the chips and then asks for the height they turned out to need. Raising the
    // minimum height can make the parent layout resize this widget, which lands here again through
    // resizeEvent; the comparison ends that loop, because the second pass finds the height
    // unchanged.
    void relayout() {
        const int needed = place(std::max(width(), 1), true);
        if (minimumHeight() != needed) {
            setMinimumHeight(needed);
            updateGeometry();
        }
    }
    // The zero width means the chips never ask for room sideways; the height is whatever relayout
    // last settled on.
    QSize sizeHint() const override { return QSize(0, minimumHeight()); }

protected:
    // The number of rows depends on the width, so a resize has to wrap the chips anew.
    void resizeEvent(QResizeEvent*) override { relayout(); }

private:
    // Returns the height of all rows, and moves the chips only when apply is true. Three chips of
    // 92 by 32 in a width of 200: the first sits at x 0, the second at 100 and ends at 192, the
    // third would end at 292 and so starts a row at y 40, giving a height of 72. With no chips the
    // result is 0.
    int place(int width, bool apply) const {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QObject* object : children()) {
            auto* chip = qobject_cast<QWidget*>(object);
            // isHidden() looks at the chip's own flag rather than at what is on screen, so the
            // rows can be measured while the sheet itself has not been shown yet.
            if (!chip || chip->isHidden()) {
                continue;
            }
            // A placeholder has a fixed size and no layout, so no size hint.
            const QSize size = chip->sizeHint().expandedTo(chip->minimumSize());
            // The x > 0 test keeps a chip that is wider than the whole row at the start of that
            // row. Without it, such a chip as the first one would leave an empty gap above itself.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + kDepartmentChipGap;
                rowHeight = 0;
            }
            if (apply) {
                chip->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + kDepartmentChipGap;
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight;
    }
};

// While an edit loads its members: a field-wide bar and four small squares.
class DepartmentStaffSeeding : public QWidget {
public:
    explicit DepartmentStaffSeeding(QWidget* parent) : QWidget(parent) {
        // Bar, gap and squares, 86 in total. paintEvent uses the same figures, with the squares
        // starting at 46 + 12 = 58, so a change to one has to be made in both.
        setFixedHeight(46 + 12 + 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = appColors(this).placeholderBg;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, width(), 46), 8, 8);
        painter.fillPath(bar, fill);
        for (int i = 0; i < 4; ++i) {
            QPainterPath square;
            square.addRoundedRect(QRectF(i * (28 + kDepartmentChipGap), 58, 28, 28), 6, 6);
            painter.fillPath(square, fill);
        }
    }
};

// The text is read as rich text, which is why callers pass translated strings through
// toHtmlEscaped() before adding their own spans. An unescaped "<" or "&" in a translation would be
// taken as markup.
QLabel* departmentFormLabel(const QString& html, QWidget* parent) {
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    applyTextStyle(label, appTextTheme(label).bodySmallBold);
    return label;
}

} // namespace

// Chooses the header texts from the mode alone, without touching a widget. The edit case leaves
// the switch and uses the final return, which is also the only one that sets isEdit and so selects
// the other badge colours. addSameLevel has no subtitle.
DepartmentFormSideSheet::Header DepartmentFormSideSheet::headerFor(const AppLocalizations& texts,
                                                                   DepartmentFormMode mode,
                                                                   const QString& anchorName) {
    const QString anchor = anchorName.toUpper();
    switch (mode) {
    case DepartmentFormMode::createTopLevel:
        return {texts.organizationChartTexts().org_badge_step_one(),
                texts.organizationChartTexts().org_title_first(),
                texts.organizationChartTexts().org_subtitle_first(), false};
    case DepartmentFormMode::addSub:
        // An empty anchor name leaves the space before the placeholder dangling, and trimmed()
        // removes it: a pattern like "UNDER %1" would give "UNDER " and then "UNDER".
        return {texts.organizationChartTexts().org_badge_sub_of().arg(anchor).trimmed(),
                texts.organizationChartTexts().org_title_add_sub(),
                texts.organizationChartTexts().org_subtitle_add_sub(), false};
    case DepartmentFormMode::addSameLevel:
        return {texts.organizationChartTexts().org_badge_same_level_as().arg(anchor).trimmed(),
                texts.organizationChartTexts().org_title_same_level(), std::nullopt, false};
    case DepartmentFormMode::edit:
        break;
    }
    return {texts.edit_item().toUpper(), texts.organizationChartTexts().org_edit_department(),
            texts.organizationChartTexts().org_subtitle_edit(), true};
}

// The order matters: applyState uses share_, seeding_, chips_, colors_, reset_ and submit_ without
// null checks, so the body and the submit button must exist before it runs. The container is kept
// by reference and has to outlive the sheet.
DepartmentFormSideSheet::DepartmentFormSideSheet(ProviderContainer& container,
                                                 DepartmentFormKey key, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    setObjectName(QStringLiteral("departmentFormSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    buildHeader(layout);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).divider.name(QColor::HexArgb)));
    layout->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("departmentFormBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the body, which buildBody returns without a parent.
    scroll->setWidget(buildBody());
    layout->addWidget(scroll, 1);

    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    submit_ = new CommonButton(key_.mode == DepartmentFormMode::edit
                                   ? texts.update()
                                   : texts.organizationChartTexts().org_create_department(),
                               this);
    submit_->setObjectName(QStringLiteral("departmentFormSubmit"));
    submit_->setButtonWidth(200);
    submit_->setButtonHeight(46);
    submit_->setBgColor(QColor::fromRgba(kDepartmentFormBrand));
    submit_->setTextColor(Qt::white);
    layout->addWidget(submit_, 0, Qt::AlignRight);

    const DepartmentFormState& state = form().state();
    // Filled before the connection below is made, so the initial text is not sent back to the
    // notifier as if the user had typed it.
    name_->setText(state.name);
    connect(name_, &CommonTextField::changed, this,
            [this](const QString& text) { form().setName(text); });
    container_.listen(departmentFormProvider(key_), this,
                      [this](const DepartmentFormState& next) { applyState(next); });
    // Shows the state that already exists, so the sheet does not have to wait for a first change
    // to look right.
    applyState(state);
}

DepartmentFormSideSheet::~DepartmentFormSideSheet() = default;

// Looks the notifier up on each call instead of storing a pointer to it. The key is the same one
// the listener uses, so edits and updates belong to the same form.
DepartmentFormNotifier& DepartmentFormSideSheet::form() const {
    return container_.read(departmentFormProvider(key_));
}

void DepartmentFormSideSheet::buildHeader(QVBoxLayout* layout) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The local shared_ptr keeps the index alive for as long as the anchor pointer is used. A key
    // without an anchor id, or an id that find() does not return, leaves the anchor null and the
    // badge name empty.
    const std::shared_ptr<const OrganizationIndex> index =
        container_.read(organizationIndexProvider);
    const Department* anchor = key_.anchorId ? index->find(*key_.anchorId) : nullptr;
    const Header header = headerFor(texts, key_.mode, anchor ? anchor->name : QString());

    auto* top = new QHBoxLayout();
    badge_ = new QLabel(header.badge, this);
    badge_->setObjectName(QStringLiteral("departmentFormBadge"));
    applyTextStyle(badge_, appTextTheme(badge_).captionBold);
    badge_->setAttribute(Qt::WA_StyledBackground);
    // Edit has its own pair of badge colours; the three creating modes share the other pair.
    badge_->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 10px; "
                       "padding: 3px 10px;")
            .arg(QColor::fromRgba(header.isEdit ? 0xFFFFF3CD : 0xFFEBEDFF).name(),
                 QColor::fromRgba(header.isEdit ? 0xFFB7791F : kDepartmentFormBrand).name()));
    top->addWidget(badge_, 0, Qt::AlignLeft);
    top->addStretch(1);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    cross->setObjectName(QStringLiteral("departmentFormClose"));
    cross->setAccessibleName(AppLocalizations::orEnglish(this).close());
    cross->setIconSize(18);
    cross->setOnTap([this] { close(); });
    close_ = cross;
    top->addWidget(cross);
    layout->addLayout(top);

    title_ = new QLabel(header.title, this);
    title_->setObjectName(QStringLiteral("departmentFormTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    layout->addWidget(title_);
    // Without a subtitle no label is made, so subtitle_ stays null and the layout has no empty
    // line.
    if (header.subtitle) {
        subtitle_ = new QLabel(*header.subtitle, this);
        subtitle_->setObjectName(QStringLiteral("departmentFormSubtitle"));
        subtitle_->setWordWrap(true);
        QFont font = withTextStyle(subtitle_->font(), appTextTheme(subtitle_).bodyCompact);
        subtitle_->setFont(font);
        layout->addWidget(subtitle_);
    }
}

// Fills the column from top to bottom and keeps pointers to the widgets that applyState updates
// later. The staff picker is missing here on purpose of order: ensurePicker adds it once the staff
// selection is known.
QWidget* DepartmentFormSideSheet::buildBody() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppSemanticColors& colors = appColors(this);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);

    const std::shared_ptr<const OrganizationIndex> index =
        container_.read(organizationIndexProvider);
    const Department* anchor = key_.anchorId ? index->find(*key_.anchorId) : nullptr;
    // Only a sub-department whose parent was found gets the breadcrumb. In the other cases
    // breadcrumb_ and breadcrumbPath_ remain null.
    if (key_.mode == DepartmentFormMode::addSub && anchor) {
        breadcrumb_ = new QWidget(body);
        breadcrumb_->setObjectName(QStringLiteral("departmentFormBreadcrumb"));
        auto* row = new QHBoxLayout(breadcrumb_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new DepartmentInitialsTile(anchor->name, anchor->initials(), 32,
                                                  DepartmentInitialsTile::Shape::circle, 13,
                                                  breadcrumb_));
        auto* texts2 = new QVBoxLayout();
        texts2->setSpacing(2);
        auto* anchorName = new ElidedLabel(anchor->name, breadcrumb_);
        applyTextStyle(anchorName, appTextTheme(anchorName).bodyMediumSemiBold);
        texts2->addWidget(anchorName);
        breadcrumbPath_ = new QLabel(index->pathNames(anchor->id, true).join(u" › "), breadcrumb_);
        breadcrumbPath_->setObjectName(QStringLiteral("departmentFormPath"));
        applyTextStyle(breadcrumbPath_, appTextTheme(breadcrumbPath_).bodySmall);
        texts2->addWidget(breadcrumbPath_);
        row->addLayout(texts2, 1);
        column->addWidget(breadcrumb_);
    }

    auto* nameRow = new QHBoxLayout();
    nameRow->addWidget(departmentFormLabel(
        texts.organizationChartTexts().org_department_name().toUpper().toHtmlEscaped() +
            QStringLiteral("<span style=\"color:#EF4444\"> *</span>"),
        body));
    nameRow->addStretch(1);
    auto* shareLabel = new QLabel(texts.action_share_information(), body);
    nameRow->addWidget(shareLabel);
    // The starting value is provisional, since applyState sets the switch from the state before
    // the constructor returns.
    share_ = new CommonSwitch(
        true, [this](bool on) { form().setMembersShareReports(on); }, body);
    share_->setObjectName(QStringLiteral("departmentFormShare"));
    nameRow->addWidget(share_);
    column->addLayout(nameRow);

    name_ = new CommonTextField(body);
    name_->setObjectName(QStringLiteral("departmentFormName"));
    name_->setHintText(texts.organizationChartTexts().org_name_hint());
    column->addWidget(name_);

    column->addWidget(departmentFormLabel(
        texts.organizationChartTexts().org_assign_staff().toUpper().toHtmlEscaped() +
            QStringLiteral("<span style=\"color:%1; font-weight:normal\">&nbsp;&nbsp;%2</span>")
                .arg(colors.mutedText.name(),
                     texts.organizationChartTexts().org_optional().toHtmlEscaped()),
        body));
    staffArea_ = new QWidget(body);
    staffLayout_ = new QVBoxLayout(staffArea_);
    staffLayout_->setContentsMargins(0, 0, 0, 0);
    staffLayout_->setSpacing(10);
    seeding_ = new DepartmentStaffSeeding(staffArea_);
    seeding_->setObjectName(QStringLiteral("departmentStaffSeeding"));
    staffLayout_->addWidget(seeding_);
    chips_ = new DepartmentChipWrap(staffArea_);
    chips_->setObjectName(QStringLiteral("departmentStaffChips"));
    staffLayout_->addWidget(chips_);
    column->addWidget(staffArea_);

    column->addWidget(departmentFormLabel(
        texts.organizationChartTexts().org_highlight_color().toUpper().toHtmlEscaped(), body));
    // Starts with an invalid colour, meaning nothing selected. A pick is only sent to the notifier
    // as a hex string; the selection shown afterwards comes from the state through applyState.
    colors_ = new CommonColorPicker(
        CommonColorPicker::paletteColors(), QColor(),
        [this](const QColor& color) { form().setColorCode(AppColors::toHexString(color)); }, true,
        body);
    colors_->setObjectName(QStringLiteral("departmentFormColors"));
    column->addWidget(colors_);
    auto* reset = new QPushButton(texts.org_reset(), body);
    reset->setObjectName(QStringLiteral("departmentFormResetColor"));
    reset->setFlat(true);
    reset->setCursor(Qt::PointingHandCursor);
    reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; "
                                        "text-decoration: underline; padding: 0; }")
                             .arg(QColor::fromRgba(kDepartmentFormBrand).name()));
    // Clearing the code makes the next state carry no colour, upon which applyState empties the
    // picker's selection and hides this button.
    connect(reset, &QPushButton::clicked, this, [this] { form().setColorCode(std::nullopt); });
    reset_ = reset;
    column->addWidget(reset_, 0, Qt::AlignLeft);
    column->addStretch(1);
    return body;
}

// The first call creates the picker with the selection the state holds at that moment, and later
// calls only pass on the ids. As applyState calls it only when seeding is over, an edit's loaded
// members are part of that first selection.
void DepartmentFormSideSheet::ensurePicker(const DepartmentFormState& state) {
    if (picker_) {
        picker_->setSelectedIds(state.selectedStaffIds);
        return;
    }
    CompanyMemberTypeAhead::Options options;
    options.width = std::nullopt;
    // Supplies names for ids that may so far be known only as ids. It goes to mergeStaffNames
    // rather than setStaff, and once the state holds a name, rebuildChips replaces that member's
    // placeholder with a named chip.
    options.onSelectionResolved = [this](const QList<CompanyMember>& members) {
        DepartmentStaffNames names;
        for (const CompanyMember& member : members) {
            names.append({member.id, member.name});
        }
        form().mergeStaffNames(names);
    };
    picker_ = new CompanyMemberTypeAhead(
        container_, state.selectedStaffIds,
        [this](const QList<CompanyMember>& members) {
            DepartmentStaffNames staff;
            for (const CompanyMember& member : members) {
                staff.append({member.id, member.name});
            }
            form().setStaff(staff);
        },
        std::move(options), staffArea_);
    picker_->setObjectName(QStringLiteral("departmentStaffPicker"));
    // Index 1 lies between the loading placeholder at 0 and the chips, so the picker appears above
    // the chips although it is created after them.
    staffLayout_->insertWidget(1, picker_);
}

// Recreates all chips, but only when the ids or names differ from those last drawn; otherwise
// typing in the name field would rebuild them with each new state. chipsBuilt_ covers the first
// call: an empty selection equals the empty cached lists, and without the flag the chip area would
// not get hidden.
void DepartmentFormSideSheet::rebuildChips(const DepartmentFormState& state) {
    if (chipsBuilt_ && chipIds_ == state.selectedStaffIds && chipNames_ == state.staffNames) {
        return;
    }
    chipsBuilt_ = true;
    chipIds_ = state.selectedStaffIds;
    chipNames_ = state.staffNames;
    // A removal starts from a click on a button inside one of these chips, so deleting at once
    // would destroy the button while its handler is still running. Only direct children are taken,
    // because the labels and buttons go with their chip.
    for (QWidget* old : chips_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    const AppSemanticColors& colors = appColors(this);
    for (const QString& id : state.selectedStaffIds) {
        const std::optional<QString> name = state.staffName(id);
        auto* chip = new QWidget(chips_);
        chip->setAttribute(Qt::WA_StyledBackground);
        // An id whose name has not arrived yet gets a blank pill of fixed size, which holds its
        // place in the order of the selection.
        if (!name) {
            chip->setObjectName(QStringLiteral("staffChipPlaceholder"));
            chip->setFixedSize(92, 32);
            chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;")
                                    .arg(colors.placeholderBg.name(QColor::HexArgb)));
            chip->show();
            continue;
        }
        chip->setObjectName(QStringLiteral("staffChip"));
        chip->setProperty("memberId", id);
        // The id selector confines the background to the chip; a bare declaration would pass down
        // to the label and the button too. The placeholder has no children and needs no selector.
        chip->setStyleSheet(QStringLiteral("#staffChip { background: %1; border-radius: 16px; }")
                                .arg(colors.brandTintBg.name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(12, 6, 8, 6);
        row->setSpacing(6);
        auto* label = new ElidedLabel(*name, chip);
        label->setObjectName(QStringLiteral("staffChipName"));
        applyTextStyle(label, appTextTheme(label).bodyCompact);
        // Caps the chip's width, so a long name is elided instead of stretching the row.
        label->setMaximumWidth(220);
        row->addWidget(label);
        auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), chip);
        cross->setObjectName(QStringLiteral("staffChipRemove"));
        cross->setAccessibleName(AppLocalizations::orEnglish(this).composer_remove_attachment());
        cross->setIconSize(16);
        // The id is captured by value, as the loop's reference is gone by the time the button is
        // tapped.
        cross->setOnTap([this, id] { form().removeStaff(id); });
        row->addWidget(cross);
        // Freezes the chip at the size its row asks for, which place() then reads back.
        chip->setFixedSize(chip->sizeHint());
        // A new widget starts out hidden, and place() skips hidden ones, so this has to come
        // before relayout.
        chip->show();
    }
    // A hidden widget takes no spacing in the layout, so an empty selection leaves no gap under
    // the picker.
    chips_->setVisible(!state.selectedStaffIds.isEmpty());
    // The old chips leave later; their hidden flag already keeps them out of the rows.
    static_cast<DepartmentChipWrap*>(chips_)->relayout();
}

// Brings the widgets in line with one state. It runs once from the constructor and again for each
// state the provider reports, so every step has to bear repetition. The name is left out, which
// keeps a returning state from rewriting the field under the user's cursor.
void DepartmentFormSideSheet::applyState(const DepartmentFormState& state) {
    share_->setValue(state.membersShareReports);
    seeding_->setVisible(state.isSeeding);
    if (!state.isSeeding) {
        ensurePicker(state);
    }
    rebuildChips(state);
    colors_->setSelectedColor(
        state.colorCode ? AppColors::parseHexColor(*state.colorCode,
                                                   QColor::fromRgba(kDepartmentFormDefaultSwatch))
                        : QColor());
    reset_->setVisible(state.colorCode.has_value());
    // Saving needs both a state that canSave() accepts and finished loading: a valid name alone is
    // not enough while an edit's members are still on their way. Binding again on each state
    // refreshes these flags.
    bindSubmitButton(*submit_, state.canSave() && !state.isSeeding, state.isLoading,
                     [this] { return submit(); });
    // Compares with the last error handled, so a state that repeats it for another reason shows no
    // second toast. A cleared error is remembered as well: the sequence A, A, none, A gives two
    // toasts.
    if (state.error != shownError_) {
        shownError_ = state.error;
        if (state.error) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *state.error),
                           {.isError = true});
        }
    }
}

// Pops the sheet from the navigator it sits in, and does nothing when there is none.
void DepartmentFormSideSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// Waits for the notifier's save and closes on success; on false the sheet stays open with the
// user's input. The sheet can be destroyed during the wait, for instance when the user closes it,
// so after the co_await it is reached only through the QPointer.
QCoro::Task<void> DepartmentFormSideSheet::submit() {
    QPointer<DepartmentFormSideSheet> self(this);
    QCoro::Task<bool> saving = form().submit();
    const bool saved = co_await saving;
    if (saved && self) {
        self->close();
    }
}

// Creates the sheet without a parent and hands it to AppSideSheet, then finishes when the awaited
// task does. The context is used only before the wait, so it need not live until the sheet is
// gone.
QCoro::Task<void> DepartmentFormSideSheet::open(QWidget* context, ProviderContainer& container,
                                                DepartmentFormKey key) {
    auto* sheet = new DepartmentFormSideSheet(container, std::move(key));
    if (ScreenSizeUtil::isDesktopSize(context)) {
        QCoro::Task<QVariant> shown =
            AppSideSheet::right(context, sheet, kSheetWidth, {.sheetBorderRadius = 5});
        co_await shown;
    } else {
        QCoro::Task<QVariant> shown = AppSideSheet::bottom(context, sheet);
        co_await shown;
    }
}
