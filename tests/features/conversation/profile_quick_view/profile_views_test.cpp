// The profile quick view's card, page and personal-chat button as a user sees them: real
// widgets under the offscreen platform over the fake backend.
#include "profile_fixture.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/sheets/profile_chat_button.h"
#include "features/conversation/presentation/chat/sheets/profile_presence_indicator.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_page.h"
#include "features/conversation/presentation/chat/sheets/profile_role_badge.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The name and photo are the fallbacks known from the message. They differ on purpose from those
// in ayeCard() ("Aye Chan" against "Aye Chan Moe", "aye-small.png" against "aye.png"), so a check
// can tell which source is on screen.
const ProfileQuickViewArgs kAyeFromMessage{QStringLiteral("team"), false, QStringLiteral("u2"),
                                           QStringLiteral("Aye Chan"),
                                           QStringLiteral("avatars/aye-small.png")};

// The small and the full photo have different paths, which lets the tests tell the card form from
// the page form.
QJsonObject ayeCard() {
    return QJsonObject{{"id", "u2"},
                       {"name", "Aye Chan Moe"},
                       {"profile", "avatars/aye.png"},
                       {"profile_original", "avatars/aye-full.png"},
                       {"application_role", "Sales Manager"},
                       {"system_role", "staff"},
                       {"chat_role", "admin"},
                       {"email", "aye@example.com"},
                       {"presence_status", "away"}};
}

} // namespace

class ProfileViewsTest : public ProfileTest {
protected:
    // Counts from the start of the test and isn't reset, so callers of settled() pass a running
    // total.
    int cardRequests() const { return requestCount(QStringLiteral("/users/u2/card")); }
    // The card's requests reached `requests` and the last one has its answer on screen.
    bool settled(int requests) {
        // Both conditions are needed. The count is reached while the answer may still be on its
        // way, and "not loading" could still describe the answer before it. The key must match the
        // slug and user id in kAyeFromMessage. Once both hold, processEvents() lets the widgets
        // take in the new state, and the comma operator turns that step into true.
        return SocketHarness::spin([&] {
                   return cardRequests() == requests &&
                          !container->read(profileCardProvider(ProfileCardKey{"team", "u2"}))
                               .state()
                               .isLoading();
               }) &&
               (QApplication::processEvents(), true);
    }
};

// Follows one card through three stages: built but not shown, shown and loading, then loaded. It
// is then hidden and shown again, which must lead to a second request.
TEST_F(ProfileViewsTest, TheCardShowsTheMessagesFallbacksUntilTheCardArrives) {
    cards.insert(QStringLiteral("u2"), ayeCard());
    ProfileQuickViewCard card(container.get(), kAyeFromMessage);
    EXPECT_EQ(card.nameText(), "Aye Chan");
    EXPECT_TRUE(card.positionText().isEmpty());
    EXPECT_EQ(cardRequests(), 0) << "nothing is asked before the card shows";
    EXPECT_EQ(card.findChild<QWidget*>(), nullptr)
        << "every bubble holds a card: nothing is built before it shows";

    card.show();
    EXPECT_EQ(card.facts().photo, "avatars/aye-small.png") << "loading: the fallbacks";
    EXPECT_EQ(card.presence(), nullptr);
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(card.nameText(), "Aye Chan Moe");
    EXPECT_EQ(card.positionText(), "Sales Manager");
    EXPECT_EQ(card.roleLabelText(), "Admin");
    EXPECT_EQ(card.facts().photo, "avatars/aye.png") << "the card form takes the small photo";
    ASSERT_NE(card.findChild<ProfileRoleBadge*>(), nullptr);
    EXPECT_EQ(card.findChild<ProfileRoleBadge*>()->text(), "Admin");
    ASSERT_NE(card.presence(), nullptr);
    EXPECT_EQ(card.presence()->line().text, "Away");

    // Every opening asks again: the hidden card lets go of it, and it is dropped on the
    // next turn of the (virtual) clock.
    card.hide();
    h.time.advance(0);
    card.show();
    // The total of 2 proves that the second opening asked the backend again instead of reusing the
    // first answer.
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(card.nameText(), "Aye Chan Moe");
}

// The first reply is an HTTP error, the second a 200 whose data is a list, and the third a valid
// card without a usable name, photo or email. All three must leave the name and photo from the
// message in place and show neither email nor presence.
TEST_F(ProfileViewsTest, AFailedListedOrNamelessCardKeepsTheFallbacks) {
    const struct {
        const char* name;
        std::optional<QJsonValue> reply; // none: 404
        QString shownName;
    } cases[] = {
        {"not found", std::nullopt, "Aye Chan"},
        {"a list", QJsonArray{ayeCard()}, "Aye Chan"},
        {"an empty name", QJsonObject{{"id", "u2"}, {"name", ""}, {"chat_role", "observer"}},
         "Aye Chan"},
    };
    // Each pass opens a new page and adds one request, so settled() expects 1, 2 and then 3.
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the reply of the previous pass. The "not found" row relies on there being no
        // entry, as that is what makes the fixture answer 404.
        cards.remove(QStringLiteral("u2"));
        if (c.reply) {
            cards.insert(QStringLiteral("u2"), *c.reply);
        }
        // This has to happen before the next page is built. A card that was still kept would be
        // reused, no new request would go out, and settled() would wait in vain for the higher
        // count.
        h.time.advance(0); // the previous page's card is dropped
        ProfileQuickViewPage page(container.get(), kAyeFromMessage);
        page.show();
        ASSERT_TRUE(settled(++asked));
        EXPECT_EQ(page.nameText(), c.shownName);
        EXPECT_EQ(page.facts().photo, "avatars/aye-small.png");
        EXPECT_TRUE(page.emailText().isEmpty());
        EXPECT_EQ(page.presence(), nullptr);
    }
}

TEST_F(ProfileViewsTest, ThePageShowsTheFullPhotoAndTheEmailRow) {
    cards.insert(QStringLiteral("u2"), ayeCard());
    ProfileQuickViewPage page(container.get(), kAyeFromMessage);
    page.resize(420, 800);
    page.show();
    ASSERT_TRUE(settled(1));
    // The page takes `profile_original`, where the small card takes `profile` from the same reply.
    EXPECT_EQ(page.facts().photo, "avatars/aye-full.png");
    EXPECT_EQ(page.emailText(), "aye@example.com");
    EXPECT_EQ(page.facts().roleLabel, "Admin");
}

// The reply is held back so that the busy state lasts long enough to be looked at. The steps are a
// click, a second attempt while busy, the release of the reply, and then the opening of the chat.
TEST_F(ProfileViewsTest, TheChatButtonOpensThePersonalChatAndIgnoresTapsWhileBusy) {
    chattingPolicy = QStringLiteral("non_restrict");
    ASSERT_TRUE(settingsLoaded());
    // Must be set before the click, since the fixture decides whether to hold a request at the
    // moment it arrives.
    holdChats = true;
    chatStatus = 200;
    chatReply = QJsonObject{
        {"data", QJsonObject{{"id", "u2"}, {"conversation", QJsonObject{{"slug", "dm-u2"}}}}}};
    // A desktop-size window: the opened chat is selected in the chat section.
    QWidget window;
    window.resize(1280, 800);
    // The button is declared after its parent window and so is destroyed first, which takes it out
    // of the window's children. In the opposite order the window would delete a button that lives
    // on the stack.
    ProfileChatButton button(*container, QStringLiteral("team"), false, QStringLiteral("u2"),
                             QStringLiteral("staff"), true, &window);
    window.show();
    // The gate needs the member list of "team", which is still loading at this point, so the
    // button doesn't appear at once.
    ASSERT_TRUE(SocketHarness::spin([&] { return button.isVisible(); }))
        << "shown once the viewer is known to be an internal member";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button.button())->text(QAccessible::Name),
              "Message")
        << "the icon alone says nothing to a screen reader";
    QTest::mouseClick(button.button(), Qt::LeftButton);
    ASSERT_TRUE(SocketHarness::spin([&] { return button.isBusy(); }));
    EXPECT_FALSE(button.button()->isVisible()) << "a spinner stands in for the icon";
    // Called directly because the icon is hidden by now and a user could not click it. This checks
    // the guard inside the method itself.
    button.openPersonalChat();
    ASSERT_TRUE(SocketHarness::spin([&] { return heldChats.size() == 1; }));
    EXPECT_EQ(h.backend.requestsTo("/company/member-book/u2/chat").size(), 1)
        << "a busy button does nothing";

    releaseChats();
    ASSERT_TRUE(SocketHarness::spin([&] { return !button.isBusy(); }));
    // The opener first asks the caches which collection holds the chat.
    EXPECT_TRUE(SocketHarness::spin(
        [&] { return container->read(chatOpenRequestsProvider).state() == 1; }));
    EXPECT_TRUE(toasts.texts().isEmpty());
}

// `chatStatus` and `chatReply` keep their defaults, so the backend answers 200 with an empty
// object. A success status without a conversation in the body must therefore count as a failure.
TEST_F(ProfileViewsTest, AFailedPersonalChatToastsTheReason) {
    chattingPolicy = QStringLiteral("non_restrict");
    ASSERT_TRUE(settingsLoaded());
    ProfileChatButton button(*container, QStringLiteral("team"), false, QStringLiteral("u2"),
                             std::nullopt, false);
    button.show();
    QTest::mouseClick(button.button(), Qt::LeftButton);
    ASSERT_TRUE(SocketHarness::spin([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Failed to start the chat"});
    // The counter stays at 0: a failed start must not also ask for a chat to be opened.
    EXPECT_EQ(container->read(chatOpenRequestsProvider).state(), 0);
}

// The policy is open and the role is the same for both buttons. The first one points at the
// viewer's own id "u1", the second one at a colleague but with the external flag set.
TEST_F(ProfileViewsTest, NoChatButtonForOneselfOrInAnExternalConversation) {
    chattingPolicy = QStringLiteral("non_restrict");
    ASSERT_TRUE(settingsLoaded());
    ProfileChatButton self(*container, QStringLiteral("team"), false, QStringLiteral("u1"),
                           QStringLiteral("staff"), false);
    ProfileChatButton external(*container, QStringLiteral("team"), true, QStringLiteral("u2"),
                               QStringLiteral("staff"), false);
    EXPECT_TRUE(self.isHidden());
    EXPECT_TRUE(external.isHidden());
}
