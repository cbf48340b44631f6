/*
 * Checks which sidebar sections a user is offered and that the full list keeps its shape. The
 * first test runs a table of permission sets through visibleNavigationItems and compares the ids
 * that come out; the second looks straight at drawerModels(), the unfiltered list that the first
 * one filters. Neither opens a window or signs in.
 */
#include "shared/sidebar/navigation_item_model.h"

#include <gtest/gtest.h>

namespace {

// Reduces the filtered models to their ids in list order, so the comparison fails on a wrong order
// as well as on a missing or extra section.
QStringList visibleIds(const QSet<QString>& permissions, bool pbx, bool externalOnly) {
    QStringList ids;
    for (const NavigationItemModel& model :
         visibleNavigationItems(drawerModels(), permissions, pbx, externalOnly)) {
        ids << model.id;
    }
    return ids;
}

} // namespace

TEST(NavigationItemModel, VisibleSectionsFollowPermissionsPbxAndExternalOnly) {
    struct Case {
        const char* what;
        QSet<QString> permissions;
        bool pbx;
        bool externalOnly;
        QStringList expected;
    };
    const QStringList everything = {
        "chat",         "ask",          "notifications", "todo_list",      "note",
        "announcement", "contact_book", "phone_call",    "event_calendar", "meeting_minute"};
    // Seven slugs open seven sections. Chat and notifications need none and phone_call comes from
    // the pbx flag, which makes up the ten of `everything`.
    const QSet<QString> all = {"chat_ask",           "view_task",    "view_note",
                               "view_announcement",  "view_contact", "view_event_calendar",
                               "view_meeting_minute"};
    // In the last row one slug differs from view_note by its capitals and the other by a trailing
    // space, so neither may open the note section.
    const std::vector<Case> cases = {
        {"no permission", {}, false, false, {"chat", "notifications"}},
        {"no permission, PBX", {}, true, false, {"chat", "notifications", "phone_call"}},
        {"core memory alone shows announcements",
         {"create_core_memory"},
         false,
         false,
         {"chat", "notifications", "announcement"}},
        {"any one to-do permission",
         {"invite_work_request_client"},
         false,
         false,
         {"chat", "notifications", "todo_list"}},
        {"everything", all, true, false, everything},
        {"external only ignores permissions and PBX", all, true, true, {"chat", "notifications"}},
        {"slugs are exact", {"View_Note", "view_note "}, false, false, {"chat", "notifications"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visibleIds(c.permissions, c.pbx, c.externalOnly), c.expected) << c.what;
    }
}

TEST(NavigationItemModel, TheTenSectionsKeepTheirOrderTabsAndIcons) {
    const QList<NavigationItemModel> models = drawerModels();
    // Fatal, because the indexes up to 9 below would run past the end of a shorter list.
    ASSERT_EQ(models.size(), 10);
    EXPECT_EQ(models[5].id, QStringLiteral("announcement"));
    EXPECT_EQ(models[5].icon, QStringLiteral("assets/svgs/announcement_icon.svg"));
    EXPECT_EQ(models[5].activeIcon, QStringLiteral("assets/svgs/nav/announcement_active_icon.svg"));
    EXPECT_EQ(models[8].tab, AppTab::eventCalendar);
    EXPECT_EQ(models[9].tab, AppTab::meetingMinute);
    for (const NavigationItemModel& model : models) {
        EXPECT_FALSE(model.icon.isEmpty()) << model.id.toStdString();
        EXPECT_NE(model.tab, AppTab::profile);
        EXPECT_NE(model.tab, AppTab::settings);
    }
}
