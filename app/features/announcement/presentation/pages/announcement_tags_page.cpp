/*
 * Keeps the tags page and its day fields in step with one shared tag list state. The toolbar
 * controls, the pickers and the delete action write to the notifier behind
 * announcementTagListProvider and leave the rows alone; the change comes back through the listener
 * to onState(), which picks the view, fills the rows and sets the filter controls. Errors travel
 * the same way and end as a toast. Dialogs, pickers and fetches are coroutines, so after a wait
 * the code checks a QPointer before it uses the page again. Widgets that belong to the other
 * layout stay null, and the null checks rely on that.
 */
#include "features/announcement/presentation/pages/announcement_tags_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/views/no_data_widget.h"
#include "core/logging/dev_log.h"
#include "features/announcement/presentation/offered/create_tag_sheet.h"
#include "features/announcement/presentation/pages/announcement_tag_search_page.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_tag_list_view.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

AnnouncementTagDayField::AnnouncementTagDayField(QString placeholder, QWidget* parent)
    : QWidget(parent), placeholder_(std::move(placeholder)) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(placeholder_);
}

// onState() calls this on every state change, so an unchanged day returns before any repaint.
// Neither callback runs from here, which keeps a state update from feeding back into the notifier.
void AnnouncementTagDayField::setValue(std::optional<QDate> value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    setAccessibleDescription(shownText());
    update();
}

void AnnouncementTagDayField::setPlaceholder(QString placeholder) {
    placeholder_ = std::move(placeholder);
    setAccessibleName(placeholder_);
    update();
}

// The formatter takes a date with a time, and noon is twelve hours from either midnight, so a
// shift of an hour or so would still print the same day.
QString AnnouncementTagDayField::shownText() const {
    return value_ ? UtilDateTimeParser::formatDateShort(QDateTime(*value_, QTime(12, 0)))
                  : placeholder_;
}

// Both painting and hit testing use this one rectangle. At the fixed 190 x 46 size it starts at x
// = 190 - 58 = 132 and y = (46 - 18) / 2 = 14 and ends 8 px before the calendar icon, which starts
// at 158.
QRect AnnouncementTagDayField::clearRect() const {
    return value_ ? QRect(width() - 58, (height() - 18) / 2, 18, 18) : QRect();
}

void AnnouncementTagDayField::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.dividerColor, 1));
    painter.setBrush(theme.colorScheme.surface);
    // The half pixel inset puts the 1 px outline on pixel centres; on the widget's edge half of it
    // would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(value_ ? theme.colorScheme.onSurface : theme.hintColor);
    // 12 px on the left and 64 px on the right leave 190 - 76 = 114 px, so the text ends at x =
    // 126, just before the clear icon. The elide width must change together with these margins.
    painter.drawText(rect().adjusted(12, 0, -64, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(shownText(), Qt::ElideRight, width() - 76));
    if (value_) {
        CommonSvg::paint(painter, clearRect(), QStringLiteral("assets/svgs/cross_icon.svg"),
                         theme.colorScheme.error);
    }
    CommonSvg::paint(painter, QRectF(width() - 32, (height() - 18) / 2.0, 18, 18),
                     QStringLiteral("assets/svgs/calendar_date.svg"),
                     theme.colorScheme.onSurfaceVariant());
}

void AnnouncementTagDayField::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the field before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    if (clearRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        if (onClear_) {
            onClear_();
        }
        return;
    }
    if (onTap_) {
        onTap_();
    }
}

// The layout is chosen once, here, and is not switched when the window is resized later. The
// parent is measured where there is one, because the new page has not been laid out yet.
AnnouncementTagsPage::AnnouncementTagsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      desktop_(ScreenSizeUtil::isDesktopSize(parent ? parent : this)) {
    setObjectName(QStringLiteral("announcementTagsPage"));
    AnnouncementTagListNotifier& tags = container_.read(announcementTagListProvider);
    // The field starts empty, so a query of an earlier visit must not filter unseen; the tag
    // and day filters stay for the session.
    tags.setSearchQuery(QString());
    // A failure from before the page opened (the editor's fetch) is not this page's to tell.
    lastError_ = tags.state().error;

    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(16);
    // search_, filter_, start_, end_ and create_ are made together or not at all. onState() and
    // retranslate() count on this when they test one of them and then use its neighbours.
    if (desktop_) {
        auto* toolbar = new QHBoxLayout();
        toolbar->setSpacing(10);
        search_ = new CommonSearchField(body, &container_.timeSource());
        search_->setObjectName(QStringLiteral("announcementTagSearch"));
        search_->setFieldWidth(300);
        search_->setFieldHeight(46);
        search_->setFixedWidth(300);
        // The text goes straight to the notifier; the rows change when the new state reaches
        // onState().
        search_->setOnChanged([this](const QString& text) {
            container_.read(announcementTagListProvider).setSearchQuery(text);
        });
        toolbar->addWidget(search_);
        filter_ = new CommonSelectDropdown(body);
        filter_->setObjectName(QStringLiteral("announcementTagFilter"));
        filter_->setFieldWidth(194);
        filter_->setFixedSize(194, 46);
        filter_->setOnChanged([this](const CommonSelectOption& option) {
            // The empty id belongs to the "all tags" entry that onState() puts first, and it turns
            // into no filter at all.
            container_.read(announcementTagListProvider)
                .setFilterTag(option.id.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(option.id));
        });
        toolbar->addWidget(filter_);
        start_ = new AnnouncementTagDayField(texts.an_start_date(), body);
        start_->setObjectName(QStringLiteral("announcementTagStart"));
        start_->setOnTap([this] {
            // A QCoro task starts at once and runs on after its Task object is gone, so dropping
            // it here does not cancel the picker. The other dropped tasks on this page work the
            // same way.
            QCoro::Task<void> picking = pickStartDate();
            Q_UNUSED(picking);
        });
        // Clearing only resets the filter in the notifier; the field itself turns back to its
        // placeholder when onState() passes it the empty day.
        start_->setOnClear(
            [this] { container_.read(announcementTagListProvider).setFilterStartDate({}); });
        toolbar->addWidget(start_);
        end_ = new AnnouncementTagDayField(texts.an_end_date(), body);
        end_->setObjectName(QStringLiteral("announcementTagEnd"));
        end_->setOnTap([this] {
            QCoro::Task<void> picking = pickEndDate();
            Q_UNUSED(picking);
        });
        end_->setOnClear(
            [this] { container_.read(announcementTagListProvider).setFilterEndDate({}); });
        toolbar->addWidget(end_);
        toolbar->addStretch(1);
        // No tag means the sheet creates one; the edit action of a row passes its tag to the same
        // method.
        create_ = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 18, 18, Qt::white),
            [this] { openTagSheet(std::nullopt); }, body, 46);
        create_->setObjectName(QStringLiteral("announcementTagCreate"));
        toolbar->addWidget(create_);
        column->addLayout(toolbar);
    }

    // Holds three views, of which onState() shows one: the loading indicator, the rows, or the
    // empty view.
    area_ = new QStackedWidget(body);
    loading_ = AppLoadingIndicator::centered(35, area_);
    area_->addWidget(loading_);
    list_ = new AnnouncementTagListView(AnnouncementTagListView::Look::rows, area_);
    list_->setOnEdit([this](const AnnouncementTag& tag) { openTagSheet(tag); });
    list_->setOnDelete([this](const AnnouncementTag& tag) {
        QCoro::Task<void> asking = confirmDelete(tag);
        Q_UNUSED(asking);
    });
    area_->addWidget(list_);
    empty_ = new NoDataWidget(texts.announcement_tag_none());
    empty_->setObjectName(QStringLiteral("announcementTagsEmpty"));
    // emptyBox_ is the widget that sits in the stack, and so the one to switch to. On desktop it
    // is empty_ itself; on smaller sizes it is a box around it, so that pulling also refreshes
    // when there are no rows to pull on.
    if (desktop_) {
        emptyBox_ = empty_;
        area_->addWidget(empty_);
    } else {
        const auto pull = [this] {
            QCoro::Task<void> refreshing = refresh();
            Q_UNUSED(refreshing);
        };
        list_->setOnPull(pull);
        emptyBox_ = new AnnouncementPullBox(empty_, pull, area_);
        area_->addWidget(emptyBox_);
    }
    column->addWidget(area_, 1);

    scaffold_ = new CommonScaffold(body, this);
    appBar_ = new CommonAppBar(texts.an_tags_title());
    appBar_->setObjectName(QStringLiteral("announcementTagsBar"));
    appBar_->setContainer(&container_);
    // On smaller sizes search moves to a page of its own behind the app bar icon, and creating
    // moves to the floating button.
    if (!desktop_) {
        auto* action =
            new InkIconButton(QStringLiteral("assets/svgs/search.svg"), texts.an_search_tags());
        action->setObjectName(QStringLiteral("announcementTagSearchAction"));
        action->setThemeTinted(true);
        action->setIconSize(22);
        action->setOnTap([this] { pagePusher(this, new AnnouncementTagSearchPage(container_)); });
        searchAction_ = action;
        appBar_->setActions({action});
        fab_ = new CommonFloatingActionButton(
            [this] { openTagSheet(std::nullopt); },
            new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 22, 22, Qt::white));
        fab_->setObjectName(QStringLiteral("announcementTagCreateFab"));
        scaffold_->setFloatingActionButton(fab_);
    }
    scaffold_->setAppBar(appBar_);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold_);

    // This comes last because onState() uses the stack, the list and the empty view without null
    // checks. The direct call below draws what the shared state already holds, such as tags
    // fetched before this page opened.
    container_.listen(announcementTagListProvider, this, [this] { onState(); });
    retranslate();
    onState();
}

AnnouncementTagsPage::~AnnouncementTagsPage() = default;

QWidget* AnnouncementTagsPage::shownArea() const {
    return area_->currentWidget();
}

void AnnouncementTagsPage::onState() {
    const AnnouncementTagListState& state = container_.read(announcementTagListProvider).state();
    // The indicator shows only while there is nothing to display. A refetch with tags already
    // loaded keeps the current rows on screen.
    if (state.isLoading && state.tags.isEmpty()) {
        area_->setCurrentWidget(loading_);
    } else {
        QList<AnnouncementTag> visible = state.visibleTags();
        // This is also the case when tags exist but the filters match none of them: five tags and
        // no match still show the empty view.
        if (visible.isEmpty()) {
            area_->setCurrentWidget(emptyBox_);
        } else {
            area_->setCurrentWidget(list_);
        }
        // Many state changes, such as a loading flag, leave the rows as they were, and then the
        // list is not filled again.
        if (visible != list_->tags()) {
            list_->setTags(std::move(visible));
        }
    }
    if (filter_) {
        const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
        QList<CommonSelectOption> options;
        options.reserve(state.tags.size() + 1);
        options.append({QString(), texts.announcement_tag_all_tags(), {}});
        // Stays empty when no tag filter is set, and also when the filtered tag is no longer in
        // the list.
        QString shown;
        for (const AnnouncementTag& tag : state.tags) {
            options.append({tag.id, tag.name, {}});
            if (state.filterTagId == tag.id) {
                shown = tag.name;
            }
        }
        // The sizes are compared first because this form of std::equal reads as many entries from
        // the second range as the first one has, and would run past the end of a shorter one.
        // Equal options are left alone, so the dropdown is not rebuilt on every state change.
        if (options.size() != filter_->options().size() ||
            !std::equal(options.begin(), options.end(), filter_->options().begin(),
                        [](const CommonSelectOption& a, const CommonSelectOption& b) {
                            return a.id == b.id && a.label == b.label;
                        })) {
            filter_->setOptions(options);
        }
        if (filter_->value() != shown) {
            filter_->setValue(shown);
        }
    }
    if (start_) {
        start_->setValue(state.filterStartDate);
        end_->setValue(state.filterEndDate);
    }
    reportError();
}

// Runs on every state change, so lastError_ remembers what was handled and one failure gives one
// toast.
void AnnouncementTagsPage::reportError() {
    const std::optional<QString> error = container_.read(announcementTagListProvider).state().error;
    if (error == lastError_) {
        return;
    }
    // An absent error is recorded too. After "x" has been shown and cleared, lastError_ is empty
    // again, so a later "x" counts as new and is shown.
    lastError_ = error;
    if (!error) {
        return;
    }
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error),
        AppToast::Options{.isError = true});
    // Outside the listener that reported it.
    QTimer::singleShot(0, this,
                       [this] { container_.read(announcementTagListProvider).clearError(); });
}

// Takes the tag by value and moves it into the sheet, so the sheet does not depend on the row it
// was opened from.
void AnnouncementTagsPage::openTagSheet(std::optional<AnnouncementTag> tag) {
    AdaptiveSheetOptions look;
    look.desktopWidth = kSheetWidth;
    // Not waited for: the rows follow the list state when the sheet saves.
    QCoro::Task<QVariant> showing =
        AppSideSheet::adaptive(this, new CreateTagSheet(container_, std::move(tag)), look);
    Q_UNUSED(showing);
}

// The tag is a copy held by the coroutine, since the caller's reference may be gone by the time
// the dialog is answered.
QCoro::Task<void> AnnouncementTagsPage::confirmDelete(AnnouncementTag tag) {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    const ConversationTexts& texts = l10n.conversationTexts();
    CommonInfoDialogOptions options;
    options.title = texts.an_delete_title();
    options.message = texts.an_delete_message();
    options.isSuccess = false;
    options.okText = l10n.delete_item();
    // The two buttons close the dialog with a bool, which is what the check after the wait looks
    // for.
    options.onCancel = [](CommonInfoDialog* dialog) { dialog->closeWith(false); };
    options.onOk = [](CommonInfoDialog* dialog) { dialog->closeWith(true); };
    auto* dialog = new CommonInfoDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("announcementTagDeleteDialog"));
    const QPointer<AnnouncementTagsPage> self(this);
    ProviderContainer& container = container_;
    QCoro::Task<QVariant> asking = showCommonInfoDialog(this, dialog);
    const QVariant answer = co_await std::move(asking);
    // The page may have been destroyed while the dialog was open. An answer that is not a bool,
    // such as an empty QVariant, counts as no; toBool() alone would also accept other types.
    if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool()) {
        co_return;
    }
    // Not waited for: a success takes the row away, a failure toasts.
    QCoro::Task<bool> deleting = container.read(announcementTagListProvider).deleteTag(tag.id);
    Q_UNUSED(deleting);
}

QCoro::Task<void> AnnouncementTagsPage::pickStartDate() {
    const QPointer<AnnouncementTagsPage> self(this);
    // Copied out of the state before the wait, because the state can change while the picker is
    // open.
    const std::optional<QDate> start =
        container_.read(announcementTagListProvider).state().filterStartDate;
    std::optional<QDateTime> initial;
    if (start) {
        initial = QDateTime(*start, QTime(12, 0));
    }
    QCoro::Task<std::optional<QDate>> picking = showCustomDatePicker(this, initial);
    const std::optional<QDate> picked = co_await std::move(picking);
    // A picker closed without a day leaves the filter as it was; removing the day is the job of
    // the field's clear icon.
    if (self && picked) {
        self->container_.read(announcementTagListProvider).setFilterStartDate(picked);
    }
}

// Opens on the end day, else on the start day, else with no day given. With a start of 10 May and
// no end, the picker opens at 10 May 12:00 with a minimum of 10 May 00:00, so a range of that
// single day can be chosen.
QCoro::Task<void> AnnouncementTagsPage::pickEndDate() {
    const QPointer<AnnouncementTagsPage> self(this);
    // This reference is used only before the wait; afterwards the state it points to may have
    // changed.
    const AnnouncementTagListState& state = container_.read(announcementTagListProvider).state();
    std::optional<QDateTime> initial;
    std::optional<QDateTime> minimum;
    if (state.filterEndDate) {
        initial = QDateTime(*state.filterEndDate, QTime(12, 0));
    } else if (state.filterStartDate) {
        initial = QDateTime(*state.filterStartDate, QTime(12, 0));
    }
    if (state.filterStartDate) {
        minimum = QDateTime(*state.filterStartDate, QTime(0, 0));
    }
    QCoro::Task<std::optional<QDate>> picking = showCustomDatePicker(this, initial, minimum);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (self && picked) {
        self->container_.read(announcementTagListProvider).setFilterEndDate(picked);
    }
}

QCoro::Task<void> AnnouncementTagsPage::refresh() {
    // A second pull during a running fetch ends at once instead of starting another fetch.
    if (refreshing_) {
        co_return;
    }
    refreshing_ = true;
    const QPointer<AnnouncementTagsPage> self(this);
    QCoro::Task<void> fetching = container_.read(announcementTagListProvider).fetchTags();
    co_await std::move(fetching);
    // The flag is a member, so it may be reset only if the page outlived the fetch.
    if (self) {
        self->refreshing_ = false;
    }
}

// Called at the end of the constructor and again on each language change. The toolbar and the
// floating button exist in one layout each, hence the two null checks.
void AnnouncementTagsPage::retranslate() {
    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    appBar_->setTitle(texts.an_tags_title());
    if (search_) {
        search_->setHintText(texts.an_search_tags());
        filter_->setHint(texts.an_choose_tags());
        start_->setPlaceholder(texts.an_start_date());
        end_->setPlaceholder(texts.an_end_date());
        create_->setTooltip(texts.announcement_tag_create_title());
        create_->setAccessibleName(texts.announcement_tag_create_title());
    }
    if (fab_) {
        fab_->setTooltip(texts.announcement_tag_create_title());
        fab_->setAccessibleName(texts.announcement_tag_create_title());
    }
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    list_->tagModel()->setActionNames({l10n.edit_item(), l10n.delete_item()});
}

void AnnouncementTagsPage::changeEvent(QEvent* event) {
    // Change events can arrive while the constructor is still running. appBar_ is created after
    // the toolbar, the stack and the list, so once it is set those can be used.
    if (event->type() == QEvent::LanguageChange && appBar_) {
        retranslate();
        if (filter_) {
            // The "All Tags" entry in the new language.
            filter_->setOptions({});
        }
        onState();
    }
    QWidget::changeEvent(event);
}
