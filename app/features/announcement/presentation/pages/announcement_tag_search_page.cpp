/*
 * Searches announcement tags by text and date range and lists the matches below the form. Picked
 * dates go into announcementTagSearchProvider at once, while the text is handed over only when a
 * search is run. The provider's listener calls onState(), which copies the dates back into the
 * pickers and brings up the hint, the no-results view or the list. Tapping a result opens the tag
 * in a sheet, and the search is repeated after it closes.
 */
#include "features/announcement/presentation/pages/announcement_tag_search_page.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/announcement/presentation/offered/create_tag_sheet.h"
#include "features/announcement/presentation/pages/announcement_tags_page.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_tag_list_view.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Changes only the WindowText role, which QLabel draws its text with, in a copy of the label's
// palette, so the other colours stay as they are.
QLabel* mutedLine(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, ThemeController::themeOf(parent).hintColor);
    label->setPalette(muted);
    return label;
}

} // namespace

// Creates all widgets first, then registers the listener and fills in texts and state. That order
// matters: onState() and retranslate() use the pickers, the stack and the button without null
// checks.
AnnouncementTagSearchPage::AnnouncementTagSearchPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("announcementTagSearchPage"));
    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new CommonAppBar(texts.an_search_tags(), this);
    appBar_->setObjectName(QStringLiteral("announcementTagSearchBar"));
    // An empty widget occupies the leading slot, and the way out is the close button among the
    // actions.
    appBar_->setLeading(new QWidget());
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"),
                                    AppLocalizations::orEnglish(this).close());
    close->setObjectName(QStringLiteral("announcementTagSearchClose"));
    close->setThemeTinted(true);
    close->setOnTap([this] { Route::closeRouteOf(this); });
    appBar_->setActions({close});
    column->addWidget(appBar_);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);
    query_ = new CommonSearchField(this, &container_.timeSource());
    query_->setObjectName(QStringLiteral("announcementTagSearchQuery"));
    // Return in the field and the button below share runSearch(). The submitted text is ignored
    // here because runSearch() reads the field itself.
    query_->setOnSubmitted([this](const QString&) { runSearch(); });
    body->addWidget(query_);
    auto* days = new QHBoxLayout();
    days->setSpacing(12);
    AnnouncementTagSearchNotifier& search = container_.read(announcementTagSearchProvider);
    start_ = new CommonDatePicker(texts.an_start_date(), this);
    start_->setObjectName(QStringLiteral("announcementTagSearchStart"));
    start_->setAllowBackDate(true);
    start_->setOnChanged(
        [this](QDate day) { container_.read(announcementTagSearchProvider).setStartDate(day); });
    // A cleared picker is stored as std::nullopt, so the state holds "no day" instead of an
    // invalid QDate. Picking or clearing a day does not call runSearch().
    start_->setOnClear(
        [this] { container_.read(announcementTagSearchProvider).setStartDate(std::nullopt); });
    days->addWidget(start_, 1);
    end_ = new CommonDatePicker(texts.an_end_date(), this);
    end_->setObjectName(QStringLiteral("announcementTagSearchEnd"));
    end_->setAllowBackDate(true);
    end_->setOnChanged(
        [this](QDate day) { container_.read(announcementTagSearchProvider).setEndDate(day); });
    end_->setOnClear(
        [this] { container_.read(announcementTagSearchProvider).setEndDate(std::nullopt); });
    days->addWidget(end_, 1);
    body->addLayout(days);
    body->addWidget(new CommonDivider(this));

    // Holds the hint, the no-results view and the result list; onState() chooses between them.
    area_ = new QStackedWidget(this);
    hint_ = mutedLine(texts.an_search_tags(), area_);
    area_->addWidget(hint_);
    none_ = new QWidget(area_);
    auto* noneColumn = new QVBoxLayout(none_);
    noneColumn->addStretch(1);
    noneColumn->addWidget(new CommonSvg(QStringLiteral("assets/svgs/search_off.svg"), 56, 56,
                                        ThemeController::themeOf(this).hintColor),
                          0, Qt::AlignHCenter);
    noneColumn->addWidget(mutedLine(texts.an_no_results(), none_));
    noneColumn->addStretch(1);
    area_->addWidget(none_);
    results_ = new AnnouncementTagListView(AnnouncementTagListView::Look::results, area_);
    results_->setOnTap([this](const AnnouncementTag& tag) {
        QCoro::Task<void> opening = openTag(tag);
        Q_UNUSED(opening);
    });
    area_->addWidget(results_);
    body->addWidget(area_, 1);

    search_ = new CommonButton(AppLocalizations::orEnglish(this).search(), this);
    search_->setObjectName(QStringLiteral("announcementTagSearchButton"));
    search_->setButtonHeight(50);
    search_->setOnPressed([this] { runSearch(); });
    body->addWidget(search_);
    column->addLayout(body, 1);

    // Watching it keeps the search state while the page lives; it goes with the page.
    container_.listen(announcementTagSearchProvider, this, [this] { onState(); });
    Q_UNUSED(search);
    // Both are called by hand because the listener is there for later changes, and the page needs
    // its texts and the right view from the start.
    retranslate();
    onState();
}

AnnouncementTagSearchPage::~AnnouncementTagSearchPage() = default;

// Passes only the text, since the two dates are already in the provider by the time a search is
// run.
void AnnouncementTagSearchPage::runSearch() {
    container_.read(announcementTagSearchProvider).search(query_->text());
}

// Takes the tag by value because the coroutine is suspended while the sheet is open, and a
// reference into the result list could go stale meanwhile. The guarded pointer covers the page
// being closed during that wait.
QCoro::Task<void> AnnouncementTagSearchPage::openTag(AnnouncementTag tag) {
    const QPointer<AnnouncementTagSearchPage> self(this);
    AdaptiveSheetOptions look;
    look.desktopWidth = AnnouncementTagsPage::kSheetWidth;
    QCoro::Task<QVariant> showing =
        AppSideSheet::adaptive(this, new CreateTagSheet(container_, std::move(tag)), look);
    co_await std::move(showing);
    // A renamed tag shows its new name, or drops out when it no longer matches.
    if (self && self->container_.read(announcementTagSearchProvider).state().hasSearched) {
        // Searches with the text now in the field, which need not be the text of the last search.
        // Without an earlier search there are no results to bring up to date, so this is skipped.
        self->runSearch();
    }
}

// The provider is the source for the dates, so the pickers are set from it on each change,
// including changes they caused themselves.
void AnnouncementTagSearchPage::onState() {
    const AnnouncementTagSearchState& state =
        container_.read(announcementTagSearchProvider).state();
    start_->setValue(state.startDate);
    end_->setValue(state.endDate);
    // Tested before the results, which may be empty for either reason. Otherwise a page that has
    // not searched yet could open with the no-results view.
    if (!state.hasSearched) {
        shown_ = Shown::hint;
        area_->setCurrentWidget(hint_);
    } else if (state.results.isEmpty()) {
        shown_ = Shown::none;
        area_->setCurrentWidget(none_);
    } else {
        shown_ = Shown::results;
        // Filled before the list is brought to the front, so the previous results do not flash up.
        results_->setTags(state.results);
        area_->setCurrentWidget(results_);
    }
}

// Changes texts in place instead of rebuilding, so the typed query, the chosen days and the
// results survive a change of language.
void AnnouncementTagSearchPage::retranslate() {
    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    appBar_->setTitle(texts.an_search_tags());
    query_->setHintText(texts.an_search_tags());
    start_->setHintText(texts.an_start_date());
    end_->setHintText(texts.an_end_date());
    search_->setText(AppLocalizations::orEnglish(this).search());
    if (auto* hint = qobject_cast<QLabel*>(hint_)) {
        hint->setText(texts.an_search_tags());
    }
}

// The check on appBar_ holds back a language event that arrives before the widgets exist. The base
// class gets the event in either case.
void AnnouncementTagSearchPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && appBar_) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
