/*
 * Clicks through the meeting list's filter sheet and checks what reaches the list. The filter
 * notifier holds a draft and an applied filter: edits in the sheet change the draft, and the list
 * loads page 1 again when the applied filter changes. The tests therefore compare the two states
 * and count page requests at the backend. The fixture loads the list first and then puts the
 * action that opens the sheet on a navigator, so the counts start at one.
 */
#include "meeting_minute_list_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/fields/common_search_field.h"
#include "core/session/app_keys.h"
#include "core/socket/reverb_providers.h"
#include "fake_keyword_server.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_action.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_sheet.h"
#include "framework/navigation/navigator.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class MeetingMinuteFilterSheetTest : public MeetingMinuteListFixture {
protected:
    void SetUp() override {
        MeetingMinuteListFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        // Needs to come before the widgets, which take the container it creates. Its load is
        // request number one in the counts below.
        start();
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        home = new MeetingMinuteFilterAction(*container);
        navigator->setHome(home);
        navigator->show();
        navigatorKey.attach(navigator.get());
    }
    void TearDown() override {
        // The global key is detached while the navigator still exists, and the navigator goes
        // before the base class disposes the container its widgets use.
        navigatorKey.attach(nullptr);
        navigator.reset();
        MeetingMinuteListFixture::TearDown();
    }

    MeetingMinuteFilterSheet* sheet() const {
        return navigator->window()->findChild<MeetingMinuteFilterSheet*>();
    }
    // A failed ASSERT in here ends only this helper, so the calling test would go on with no
    // sheet.
    void openSheet() {
        QTest::mouseClick(home, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([this] { return sheet() && sheet()->isVisible(); }));
        settle();
    }
    // Sends key presses to the line edit and adds to the text already there, so clear the field
    // first to start afresh.
    void type(const QString& text) {
        QLineEdit* line = sheet()->searchField()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, text);
    }
    bool searchEnabled() const { return sheet()->searchButton()->canPress(); }
    bool resetEnabled() const { return sheet()->resetButton()->hasAction(); }
    MeetingMinuteFilterNotifier& filter() { return container->read(meetingMinuteFilterProvider); }

    std::unique_ptr<Navigator> navigator;
    MeetingMinuteFilterAction* home = nullptr;
};

TEST_F(MeetingMinuteFilterSheetTest, BlanksEnableNothingAndATrailingSpaceIsSentTrimmed) {
    openSheet();
    EXPECT_EQ(sheet()->width(), MeetingMinuteFilterSheet::desktopWidth);
    EXPECT_EQ(sheet()->findChild<QLabel*>("meetingMinuteFilterTitle")->text(), "Filter");
    type("   ");
    // Three blanks give a draft with no search at all, equal to the applied filter, so there is
    // nothing to search for or reset.
    EXPECT_FALSE(searchEnabled());
    EXPECT_FALSE(resetEnabled());
    EXPECT_EQ(filter().state().draft.search, std::nullopt);

    sheet()->searchField()->lineEdit()->clear();
    type("plan ");
    EXPECT_EQ(filter().state().draft.search, "plan ") << "kept as typed";
    ASSERT_TRUE(searchEnabled());
    EXPECT_TRUE(resetEnabled());
    QTest::mouseClick(sheet()->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([this] { return sheet() == nullptr; })) << "Search closes the sheet";
    EXPECT_EQ(filter().state().applied.search, "plan ");
    ASSERT_TRUE(spinUntil([this] { return pageRequests(1) == 2 && !state().isLoading; }));
    // The draft and the applied filter both keep "plan "; the blank is cut only on the way into
    // the query.
    EXPECT_EQ(h.backend.requestsTo("/meeting-minutes", "GET").last().query.queryItemValue("search"),
              "plan");
}

TEST_F(MeetingMinuteFilterSheetTest, ProjectChoicesAndTheCrossKeepTheAppliedFilter) {
    // Overrides are fixed when the container is built, so the widgets and the container are taken
    // down by hand and built again. The framework still calls TearDown at the end, which then
    // cleans up the second set.
    TearDown();
    subscriptions.clear();
    container.reset();
    // Again with the company's two keywords offered as projects, through the keyword
    // repository over the same database and backend.
    FakeKeywordServer keywords(h.backend);
    keywords.put("k1", "Apollo", "2024-05-01T09:00:00Z");
    keywords.put("k2", "Borealis", "2024-05-02T09:00:00Z");
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            meetingMinuteRepositoryProvider.overrideWithValue(repository),
            meetingMinuteCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
            aiMentionRemoteDatasourceProvider.overrideWithValue(
                std::make_shared<AiMentionRemoteDatasource>(*h.service)),
            mentionableKeywordsLocalDataSourceProvider.overrideWithValue(
                std::make_shared<MentionableKeywordsLocalDataSource>(
                    db->cachedMentionableKeywordsDao(), prefs)),
            reverbServiceProvider.overrideWithValue(nullptr),
        },
        &h.time);
    subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
    navigator = std::make_unique<Navigator>();
    navigator->resize(1280, 800);
    home = new MeetingMinuteFilterAction(*container);
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
    waitLoaded();

    filter().setDraftKeywordId(QStringLiteral("k1"));
    filter().apply();
    openSheet();
    CommonSelectDropdown* project = sheet()->projectDropdown();
    // All plus the two keywords; they arrive through the keyword repository, so the options have
    // to be waited for.
    ASSERT_TRUE(spinUntil([project] { return project->options().size() == 3; }));
    EXPECT_EQ(project->options().first().label, "All");
    EXPECT_EQ(project->value(), "Apollo");
    EXPECT_FALSE(searchEnabled());

    project->dropdown()->open();
    ASSERT_TRUE(spinUntil([project] { return project->menu() != nullptr; }));
    project->menu()->chooseRow(0);
    EXPECT_EQ(filter().state().draft.keywordId, std::nullopt) << "All clears the keyword";
    EXPECT_TRUE(searchEnabled());
    EXPECT_EQ(project->value(), "");
    project->dropdown()->open();
    ASSERT_TRUE(spinUntil([project] { return project->menu() != nullptr; }));
    // Row 0 is All, so row 1 is Apollo, the keyword applied above; the draft equals the applied
    // filter again and Search goes off.
    project->menu()->chooseRow(1);
    EXPECT_FALSE(searchEnabled()) << "the applied project again is no change";

    // Participants in another order are a change.
    filter().setDraftParticipantUserIds({"2", "1"});
    filter().apply();
    // The lists are compared in order, so {"1", "2"} differs from the applied {"2", "1"} although
    // the ids are the same.
    filter().setDraftParticipantUserIds({"1", "2"});
    EXPECT_TRUE(searchEnabled());

    settle();
    // Taken as a baseline after settling, because the backend's log also holds the load from
    // SetUp's container and those that followed the apply calls.
    const int loads = pageRequests(1);
    QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([this] { return sheet() == nullptr; }));
    EXPECT_EQ(filter().state().applied.participantUserIds, (QStringList{"2", "1"}));
    settle();
    EXPECT_EQ(pageRequests(1), loads) << "closing applies nothing";
    openSheet();
    EXPECT_EQ(filter().state().draft, filter().state().applied) << "reopening starts from applied";
}

TEST_F(MeetingMinuteFilterSheetTest, ResetReloadsAtOnceAndLeavesTheSheetOpen) {
    filter().setDraftSearch(QStringLiteral("old"));
    filter().apply();
    // Request 1 is SetUp's load and 2 the filtered one; Reset has to bring the third.
    ASSERT_TRUE(spinUntil([this] { return pageRequests(1) == 2 && !state().isLoading; }));
    openSheet();
    EXPECT_EQ(sheet()->searchField()->text(), "old");
    ASSERT_TRUE(resetEnabled());
    QTest::mouseClick(sheet()->resetButton(), Qt::LeftButton);
    // Checked without waiting: Reset changes the draft and the applied filter together within the
    // click, which is why both buttons go off.
    EXPECT_TRUE(filter().state().applied.isUnfiltered());
    EXPECT_EQ(sheet()->searchField()->text(), "") << "the field follows the reset draft";
    EXPECT_FALSE(searchEnabled());
    EXPECT_FALSE(resetEnabled());
    ASSERT_TRUE(spinUntil([this] { return pageRequests(1) == 3; })) << "the list reloads at once";
    EXPECT_FALSE(
        h.backend.requestsTo("/meeting-minutes", "GET").last().query.hasQueryItem("search"));
    settle();
    EXPECT_TRUE(sheet() && sheet()->isVisible());
}

} // namespace
