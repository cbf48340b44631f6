/*
 * Builds the members sheet: a title row, one search field and a tab bar above a stack of pages.
 * Typed text goes into the search provider under the conversation slug instead of to the pages,
 * which are given that same slug. A tab change arrives as the controller's indexChanged signal,
 * and its handler asks page() for the widget, which builds it on the first visit. Closing goes
 * through the Navigator found from the sheet, and show() finishes when the side sheet's own task
 * does.
 */
#include "features/member/presentation/offered/members_side_sheet.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/add_bot_tab.h"
#include "features/member/presentation/offered/add_member_tab.h"
#include "features/member/presentation/offered/ban_member_tab.h"
#include "features/member/presentation/offered/members_tab.h"
#include "features/member/presentation/offered/pending_member_tab.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The placeholders, the cases in buildPage() and the labels in retranslate() all follow this count
// and the same order, indices 0 to 4. With 6 here and no new case, index 5 would fall into the
// default branch and show a second pending page.
constexpr int kMembersSheetTabs = 5;
}

// The order of the body matters: the stack and built_ must be filled before page(0) runs, and
// retranslate() comes last because it uses title_, search_ and tabBar_ without null checks.
MembersSideSheet::MembersSideSheet(ProviderContainer& container, QString slug,
                                   bool isExternalEnabled, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)),
      isExternalEnabled_(isExternalEnabled) {
    setObjectName(QStringLiteral("membersSideSheet"));
    // Holds the search state open: every tab reads the same text while the sheet shows.
    searchHold_ =
        container_.listen(memberSheetSearchProvider(slug_), [](const MemberSheetSearchState&) {});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 12, 8);
    title_ = new QLabel(header);
    QLabel* title = title_;
    title->setObjectName(QStringLiteral("membersSheetTitle"));
    applyTextStyle(title, appTextTheme(title).sheetTitle);
    headerRow->addWidget(title, 1);
    close_ = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18, QColor(), header),
        [this] { closeSheet(); }, header);
    close_->setObjectName(QStringLiteral("membersSheetClose"));
    close_->setPadding(QMargins(6, 6, 6, 6));
    close_->setBorderRadius(15);
    headerRow->addWidget(close_);
    column->addWidget(header);

    search_ = new CommonSearchField(this);
    search_->setObjectName(QStringLiteral("membersSheetSearch"));
    // Writes under the same slug that searchHold_ listens to, so the text lands in the state kept
    // open above.
    search_->setOnChanged([this](const QString& text) {
        container_.read(memberSheetSearchProvider(slug_)).setQuery(text);
    });
    auto* searchBox = new QWidget(this);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(16, 4, 16, 4);
    searchRow->addWidget(search_);
    column->addWidget(searchBox);

    controller_ = new TabController(kMembersSheetTabs, 0, this);
    CommonTabBarOptions options;
    options.isScrollable = true;
    options.tabAlignment = TabAlignment::start;
    // Starts without labels; retranslate() supplies them, so the first texts and a later language
    // change take one path.
    tabBar_ = new CommonTabBar(controller_, {}, options, this);
    tabBar_->setObjectName(QStringLiteral("membersSheetTabs"));
    column->addWidget(tabBar_);

    pages_ = new QStackedWidget(this);
    // A null entry means that the tab is not built yet. The empty widgets keep stack positions
    // equal to tab indices, so tab 3 can be opened while 1 and 2 are still placeholders.
    built_.fill(nullptr, kMembersSheetTabs);
    for (int i = 0; i < kMembersSheetTabs; ++i) {
        pages_->addWidget(new QWidget(pages_));
    }
    column->addWidget(pages_, 1);
    connect(controller_, &TabController::indexChanged, this,
            [this](int index) { pages_->setCurrentWidget(page(index)); });
    // The connection only reacts to a change of index, so the first tab has to be shown by hand.
    pages_->setCurrentWidget(page(0));
    retranslate();
}

void MembersSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.memberTexts().members_tab_members());
    search_->setHintText(texts.search_member());
    tabBar_->setLabels(
        {texts.memberTexts().members_tab_members(), texts.memberTexts().members_tab_add(),
         texts.memberTexts().members_tab_add_bot(), texts.memberTexts().members_tab_removed(),
         texts.memberTexts().members_tab_pending()});
}

void MembersSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

MembersSideSheet::~MembersSideSheet() = default;

// Returns null for an index outside the tabs. Otherwise it builds the page at most once and does
// not switch to it; that is left to the caller.
QWidget* MembersSideSheet::page(int index) {
    if (index < 0 || index >= kMembersSheetTabs) {
        return nullptr;
    }
    if (!built_[index]) {
        QWidget* placeholder = pages_->widget(index);
        QWidget* built = buildPage(index);
        // For index 2 the new page takes position 2 and pushes the placeholder to 3; removing the
        // placeholder then moves the later pages back to their own positions.
        pages_->insertWidget(index, built);
        pages_->removeWidget(placeholder);
        // removeWidget() takes a widget out of the stack without deleting it, so the placeholder
        // has to be disposed of separately.
        placeholder->deleteLater();
        built_[index] = built;
    }
    return built_[index];
}

QWidget* MembersSideSheet::buildPage(int index) {
    switch (index) {
    case 0:
        // The false is isBaseConversation: removing someone from this tab bans them from the
        // conversation and does not block them in the company.
        return new MembersTab(container_, slug_, false, isExternalEnabled_);
    case 1: {
        // The guarded pointer turns the callback into a no-op once the sheet is gone, whenever the
        // tab calls it.
        QPointer<MembersSideSheet> self(this);
        return new AddMemberTab(container_, slug_, isExternalEnabled_, [self] {
            if (self) {
                self->closeSheet();
            }
        });
    }
    case 2:
        return new AddBotTab(container_, slug_);
    case 3:
        return new BanMemberTab(container_, slug_);
    // Stands for index 4, since page() has already turned away anything out of range.
    default:
        return new PendingMemberTab(container_, slug_, isExternalEnabled_);
    }
}

void MembersSideSheet::closeSheet() {
    // Without a navigator around the sheet this does nothing.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// The container is held by reference here and in the sheet, so it must outlive both.
QCoro::Task<void> MembersSideSheet::show(QWidget* context, ProviderContainer& container,
                                         QString slug, bool isExternalEnabled) {
    auto* sheet = new MembersSideSheet(container, std::move(slug), isExternalEnabled);
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? desktopWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}
