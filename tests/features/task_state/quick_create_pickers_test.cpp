/*
 * Checks the person and keyword pickers of quick creation by giving them a text with a cursor
 * position and reading the picker state that follows. People come from the scripted roster and
 * keywords from the fake keyword server, both loaded asynchronously, so a test settles before it
 * looks at the matches. The subscription returned by listen is held in a local throughout, which
 * keeps the picker's provider in use while its notifier is called.
 */
#include "quick_create_fixture.h"

#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "features/member/presentation/member_providers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QStringList namesOf(const QList<MentionableUser>& people) {
    QStringList names;
    for (const MentionableUser& person : people) {
        names << person.name;
    }
    return names;
}

} // namespace

// All cases run on one picker, so each text replaces the one before it, as typing would.
TEST(QuickCreatePersonMentionTest, MatchesNameOrEmailAndListsEveryoneForAnEmptyQuery) {
    QuickCreateHarness t;
    // The sample mixes upper and lower case, a name in Burmese script and a member without an
    // email, so both sides of the name-or-email match are exercised.
    t.roster.members = {quickMember("1", "Aye Aye", QString("aye@shwepyi.mm")),
                        quickMember("2", "Zaw Min", QString("JOHN.z@shwepyi.mm")),
                        quickMember("3", "Johnny Htet"),
                        quickMember("4", "ဇော်ဇော်", QString("zawzaw@shwepyi.mm"))};
    auto picker = t.container.listen(quickCreatePersonMentionProvider(TaskScope::mine),
                                     [](const MentionPickerState<MentionableUser>&) {});
    QuickCreatePersonMentionNotifier& person =
        t.container.read(quickCreatePersonMentionProvider(TaskScope::mine));
    struct Case {
        QString text;
        QStringList names;
    };
    const Case cases[] = {
        {"@", {"Aye Aye", "Zaw Min", "Johnny Htet", "ဇော်ဇော်"}},
        {"@jo", {"Zaw Min", "Johnny Htet"}},
        {"call @JOHNNY", {"Johnny Htet"}},
        {"@ဇော်", {"ဇော်ဇော်"}},
        {"@shwepyi", {"Aye Aye", "Zaw Min", "ဇော်ဇော်"}},
        {"@nobody", {}},
    };
    for (const Case& c : cases) {
        // The cursor sits at the end of the text, counted in UTF-16 units as QString does, which
        // also fits the Burmese case.
        person.onTextChanged(c.text, int(c.text.size()));
        ASSERT_TRUE(t.settle([&] { return !person.state().isLoading; })) << c.text.toStdString();
        // The picker stays open without a match too, as "@nobody" shows.
        EXPECT_TRUE(person.state().isOpen) << c.text.toStdString();
        EXPECT_EQ(namesOf(person.state().filtered), c.names) << c.text.toStdString();
    }
    // The member without an address is offered with an empty one.
    person.onTextChanged("@Johnny", 7);
    // The last case, "@nobody", left the list empty, so a filled list proves the new query was
    // applied.
    ASSERT_TRUE(t.settle([&] { return !person.state().filtered.isEmpty(); }));
    EXPECT_EQ(person.state().filtered.first(),
              (MentionableUser{"3", "Johnny Htet", QString(), std::nullopt}));
}

TEST(QuickCreatePersonMentionTest, TheRosterStaysLoadedWhileThePickerLives) {
    QuickCreateHarness t;
    t.roster.members = {quickMember("1", "Aye Aye")};
    auto picker =
        std::make_optional(t.container.listen(quickCreatePersonMentionProvider(TaskScope::mine),
                                              [](const MentionPickerState<MentionableUser>&) {}));
    ASSERT_TRUE(t.settle(
        [&] { return t.container.read(companySelectMembersProvider).state().hasValue(); }));
    // Two minutes pass on the virtual clock with the picker as the roster's remaining user; the
    // roster must not be dropped meanwhile.
    t.h.time.advance(120'000);
    t.drain();
    EXPECT_TRUE(t.container.exists(companySelectMembersProvider));
}

TEST(QuickCreatePersonMentionTest, ARosterFailureShowsItsMessage) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString shown;
    };
    const Case cases[] = {
        {"a message from the server",
         std::make_exception_ptr(ApiMessageException("Members are unavailable")),
         "Members are unavailable"},
        {"any other error", std::make_exception_ptr(std::runtime_error("socket closed")),
         ExceptionHandler::handleException(
             std::make_exception_ptr(std::runtime_error("socket closed")))},
    };
    for (const Case& c : cases) {
        QuickCreateHarness t;
        // Set before the listen below, because the roster's first build takes the error.
        t.roster.failWith = c.error;
        auto picker = t.container.listen(quickCreatePersonMentionProvider(TaskScope::mine),
                                         [](const MentionPickerState<MentionableUser>&) {});
        QuickCreatePersonMentionNotifier& person =
            t.container.read(quickCreatePersonMentionProvider(TaskScope::mine));
        person.onTextChanged("@a", 2);
        ASSERT_TRUE(t.settle([&] { return person.state().error.has_value(); })) << c.name;
        EXPECT_EQ(*person.state().error, c.shown) << c.name;
        EXPECT_TRUE(person.state().filtered.isEmpty()) << c.name;
    }
}

TEST(QuickCreateKeywordMentionTest, OpensOnHashAndOffersWhatTheKeywordSourceLists) {
    QuickCreateHarness t;
    auto picker = t.container.listen(quickCreateKeywordMentionProvider(TaskScope::mine),
                                     [](const MentionPickerState<MentionableKeyword>&) {});
    QuickCreateKeywordMentionNotifier& keyword =
        t.container.read(quickCreateKeywordMentionProvider(TaskScope::mine));
    // The cursor at 8 is the end of "see #bud", so the query is what stands between "#" and the
    // cursor: "bud".
    keyword.onTextChanged("see #bud", 8);
    ASSERT_TRUE(t.settle([&] { return !keyword.state().isLoading; }));
    EXPECT_TRUE(keyword.state().isOpen);
    EXPECT_EQ(keyword.state().query, "bud");
    EXPECT_FALSE(keyword.state().error);
    ASSERT_EQ(keyword.state().filtered.size(), 1);
    EXPECT_EQ(keyword.state().filtered.first().name, "Budget 2027");
    // With "@" in place of "#" at the same position the keyword picker closes, and it does so
    // within the call, without settling.
    keyword.onTextChanged("see @bud", 8);
    EXPECT_FALSE(keyword.state().isOpen);
    // The query may match inside a word: "get" is part of "Budget", but "gets" occurs nowhere in
    // the name.
    EXPECT_TRUE(QuickCreateKeywordMentionNotifier::matches({"k1", "Budget 2027"}, "get"));
    EXPECT_FALSE(QuickCreateKeywordMentionNotifier::matches({"k1", "Budget 2027"}, "gets"));
}
