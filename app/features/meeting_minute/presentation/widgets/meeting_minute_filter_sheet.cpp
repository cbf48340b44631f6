/*
 * Builds the side sheet in which a user edits a draft of the meeting-minute filter held by a
 * provider. Each field writes its edits to that draft, and the provider's listener runs
 * followDraft, which brings the draft back into the fields and decides whether the two buttons
 * have handlers. The project list comes from a second provider through followProjects, which joins
 * it with the draft's chosen id. The function at the end must call beginEdit before the sheet is
 * built, since the constructor reads the draft.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_project_options_notifier.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The label has no Myanmar counterpart.
const char kMinuteFilterProjectLabel[] = "Project Name";
constexpr QRgb kMinuteFilterResetBorder = 0xFF1D2AA6;

} // namespace

MeetingMinuteFilterSheet::MeetingMinuteFilterSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("meetingMinuteFilterSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    // Header.
    auto* header = new QHBoxLayout();
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("meetingMinuteFilterTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("meetingMinuteFilterClose"));
    close_->setIconSize(24);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setOnTap([this] { closeSheet(); });
    header->addWidget(close_);
    layout->addLayout(header);

    // Fields, scrollable in the free height.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* fields = new QWidget(scroll);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    const MeetingMinuteFilterState& filter = container_.read(meetingMinuteFilterProvider).state();
    search_ = new CommonSearchField(fields, &container_.timeSource());
    search_->setObjectName(QStringLiteral("meetingMinuteFilterSearch"));
    // Set before the change handler is attached, so filling in the draft's text does not write it
    // back to the provider.
    search_->setText(filter.draft.search.value_or(QString()));
    // Every edit goes to the draft at once.
    search_->setOnChanged([this](const QString& text) {
        container_.read(meetingMinuteFilterProvider).setDraftSearch(text);
    });
    column->addWidget(search_);

    projectLabel_ = new QLabel(QString::fromLatin1(kMinuteFilterProjectLabel), fields);
    applyTextStyle(projectLabel_, appTextTheme(projectLabel_).labelLarge);
    column->addWidget(projectLabel_);
    project_ = new CommonSelectDropdown(fields);
    project_->setObjectName(QStringLiteral("meetingMinuteFilterProject"));
    project_->setFieldWidth(std::nullopt);
    project_->setOnChanged([this](const CommonSelectOption& option) {
        const QString id = option.id;
        // The "All" entry carries an empty id, which is stored as no project: id "" gives nullopt,
        // id "k2" gives "k2".
        container_.read(meetingMinuteFilterProvider)
            .setDraftKeywordId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    column->addWidget(project_);

    CompanyMemberTypeAhead::Options pickerOptions;
    pickerOptions.width = std::nullopt;
    participants_ = new CompanyMemberTypeAhead(
        container_, filter.draft.participantUserIds,
        [this](const QList<CompanyMember>& members) {
            // The ids are collected afresh from the members passed in, in their order, and handed
            // over as one list; no members gives an empty list.
            QStringList ids;
            for (const CompanyMember& member : members) {
                ids << member.id;
            }
            container_.read(meetingMinuteFilterProvider).setDraftParticipantUserIds(ids);
        },
        pickerOptions, fields);
    participants_->setObjectName(QStringLiteral("meetingMinuteFilterParticipants"));
    column->addWidget(participants_);
    column->addStretch(1);
    // QScrollArea needs the widget's layout in place before this call, or the fields would not
    // show; it also takes ownership of the widget.
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);

    // Actions of equal width.
    auto* actions = new QHBoxLayout();
    actions->setSpacing(12);
    apply_ = new CommonButton(QString(), this);
    apply_->setObjectName(QStringLiteral("meetingMinuteFilterSearchButton"));
    reset_ = new CommonOutlinedButton(QString(), this);
    reset_->setObjectName(QStringLiteral("meetingMinuteFilterResetButton"));
    reset_->setBorderColor(QColor::fromRgba(kMinuteFilterResetBorder));
    actions->addWidget(apply_, 1);
    actions->addWidget(reset_, 1);
    layout->addLayout(actions);

    container_.listen(meetingMinuteFilterProvider, this, [this] { followDraft(); });
    container_.listen(meetingMinuteProjectOptionsProvider, this, [this] { followProjects(); });
    retranslate();
    followProjects();
    // The two buttons get their press handlers in followDraft and nowhere else, so this first call
    // is needed even when the draft never changes.
    followDraft();
}

void MeetingMinuteFilterSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Runs at the end of the constructor and on each language change, and needs every widget it
// touches to exist. The project label keeps its fixed text. It ends in followProjects because the
// "All" option is a translated string inside the option list, which must be built again.
void MeetingMinuteFilterSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.meeting_minute_filter());
    search_->setHintText(texts.search());
    project_->setSearchHint(texts.search());
    // No project chosen reads as "All".
    project_->setHint(texts.reactors_all());
    participants_->picker()->setHint(texts.meetingMinuteTexts().meeting_minute_person());
    apply_->setText(texts.search());
    reset_->setText(texts.meetingMinuteTexts().meeting_minute_reset());
    followProjects();
}

void MeetingMinuteFilterSheet::followDraft() {
    const MeetingMinuteFilterState& filter = container_.read(meetingMinuteFilterProvider).state();
    // A reset empties the field; typing itself is never overwritten.
    const QString draftSearch = filter.draft.search.value_or(QString());
    // Both sides are trimmed for the comparison: a draft of "weekly" against a field of "weekly "
    // counts as equal, so the field keeps the space the user has just typed.
    if (draftSearch.trimmed() != search_->text().trimmed()) {
        search_->setText(draftSearch);
    }
    participants_->setSelectedIds(filter.draft.participantUserIds);
    if (filter.hasFilterChanges()) {
        apply_->setOnPressed([this] {
            container_.read(meetingMinuteFilterProvider).apply();
            closeSheet();
        });
    } else {
        apply_->clearOnPressed();
    }
    if (filter.hasDraftFilters()) {
        reset_->setOnPressed([this] { container_.read(meetingMinuteFilterProvider).reset(); });
    } else {
        reset_->clearOnPressed();
    }
    followProjects();
}

// Rebuilds the dropdown from two providers: the options from the project list, the shown name from
// the draft's id. With projects k1 "Alpha" and k2 "Beta" and a draft id of k2, it shows "Beta".
void MeetingMinuteFilterSheet::followProjects() {
    const AsyncValue<QList<MentionableKeyword>>& keywords =
        container_.read(meetingMinuteProjectOptionsProvider).state();
    QList<CommonSelectOption> options{
        CommonSelectOption{QString(), AppLocalizations::orEnglish(this).reactors_all()}};
    // Stays empty when no project is chosen, when the list is not there yet, or when it lacks the
    // chosen id; the draft keeps its id in each case, and the name appears once a later list
    // contains it.
    QString shown;
    const std::optional<QString> keywordId =
        container_.read(meetingMinuteFilterProvider).state().draft.keywordId;
    // A value that is still held next to an error is not offered; "All" is then the sole option,
    // so a choice can still be cleared.
    if (keywords.hasValue() && !keywords.hasError()) {
        for (const MentionableKeyword& keyword : keywords.value()) {
            options.append(CommonSelectOption{keyword.id, keyword.name});
            if (keywordId && keyword.id == *keywordId) {
                shown = keyword.name;
            }
        }
    }
    project_->setIsLoading(keywords.isLoading());
    project_->setOptions(options);
    project_->setValue(shown);
}

void MeetingMinuteFilterSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> showMeetingMinuteFilterSideSheet(QWidget* context, ProviderContainer& container) {
    container.read(meetingMinuteFilterProvider).beginEdit();
    auto* sheet = new MeetingMinuteFilterSheet(container);
    // Worked out before the coroutine suspends, so this function does not touch context after the
    // wait. A window 390 wide below desktop size gives a sheet 390 wide.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? MeetingMinuteFilterSheet::desktopWidth
                             : (context->window() ? context->window()->width() : context->width());
    RightSheetOptions options;
    options.sheetBorderRadius = 6;
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width, options);
    co_await std::move(shown);
}
