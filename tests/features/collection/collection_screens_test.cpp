/*
 * Exercises the collection list, its popovers and the create and edit form over the fixture's
 * providers and fake backend, then checks what is shown and which requests were sent. Tests that
 * need rows fill listRows and details, call start() to build the container and only then create
 * widgets on it. The delete test uses a Navigator as its window, because the confirm dialog opens
 * as a route. Replies arrive through the event loop, so the tests spin until a condition holds
 * before they read the state. The placement test is plain arithmetic and needs none of this.
 */
#include "collection_test_support.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/presentation/offered/collection_list_view.h"
#include "features/collection/presentation/offered/collection_popovers.h"
#include "features/collection/presentation/providers/create_collection_form_notifier.h"
#include "features/collection/presentation/widgets/collection_detail_view.h"
#include "features/collection/presentation/widgets/collection_list_rows.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "core/session/app_keys.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Adds to the collection fixture the two write routes these tests need and a top-level widget in
// which views and popovers can be shown and searched.
class CollectionScreensTest : public CollectionWorldFixture {
protected:
    void SetUp() override {
        CollectionWorldFixture::SetUp();
        socket.backend.on(
            "POST", "/collections/{id}/conversations",
            [this](const FakeHttpRequest&) { return FakeHttpReply::json(200, QJsonObject{}); });
        socket.backend.on("DELETE", "/collections/{id}", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{});
        });
    }
    void TearDown() override {
        // The view in the host was built on the container, so it must go before the base class
        // disposes of that container.
        host.reset();
        CollectionWorldFixture::TearDown();
    }
    // Call start() first, since the view takes the container by dereferencing it. The view is a
    // child of host, so the returned pointer is valid until TearDown or the next showList().
    CollectionListView* showList() {
        host = std::make_unique<QWidget>();
        host->resize(400, 700);
        auto* view = new CollectionListView(*container, {}, host.get());
        view->resize(400, 700);
        host->show();
        return view;
    }
    // Gives null while no child of that name exists, so callers check it before they search inside
    // it.
    QWidget* barrier() { return host->findChild<QWidget*>("moveToCollectionBarrier"); }
    template <class T> QList<T*> shownIn(QWidget* root) {
        QList<T*> shown;
        for (T* widget : root->findChildren<T*>()) {
            // isVisibleTo leaves out widgets that are hidden somewhere below root, but does not
            // ask whether root itself is on screen.
            if (widget->isVisibleTo(root)) {
                shown << widget;
            }
        }
        return shown;
    }
    // An accessible name takes the place of the button's text, so a button whose name is "B" is
    // listed as "B" whatever its text is.
    QStringList buttonTexts(QWidget* root) {
        QStringList texts;
        for (QAbstractButton* button : shownIn<QAbstractButton>(root)) {
            texts << (button->accessibleName().isEmpty() ? button->text()
                                                         : button->accessibleName());
        }
        return texts;
    }

    std::unique_ptr<QWidget> host;
};

TEST_F(CollectionScreensTest, AnEmptyListSaysSo) {
    start(false);
    CollectionListView* view = showList();
    // The view starts out loading, so the face is read only after the first reply has changed it.
    ASSERT_TRUE(
        SocketHarness::spin([&] { return view->face() != CollectionListView::Face::loading; }));
    EXPECT_EQ(view->face(), CollectionListView::Face::empty);
    auto* empty = view->findChild<QWidget*>("collectionEmptyView");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
}

TEST_F(CollectionScreensTest, OpeningACollectionClearsTheSelectedChatAndDrillsIn) {
    listRows = {collectionRow("a", 0, "Clients"), collectionRow("b", 1, "Projects")};
    details["a"] = QJsonObject{{"id", "a"},
                               {"title", "Clients"},
                               {"conversations", QJsonArray{conversationRow("c1", "s1")}}};
    start(false);
    // A chat is selected beforehand; otherwise the check that the click clears it would pass
    // without the click doing anything.
    container->read(selectedChatProvider).set(QStringLiteral("elsewhere"));
    CollectionListView* view = showList();
    ASSERT_TRUE(
        SocketHarness::spin([&] { return view->face() == CollectionListView::Face::rows; }));
    QListView* rows = view->list();
    // An item view takes mouse input on its viewport, and visualRect gives viewport coordinates,
    // so the click has to be sent there and not to the view itself.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualRect(view->model()->index(0)).center());
    EXPECT_FALSE(container->read(selectedChatProvider).state());
    ASSERT_TRUE(container->read(selectedCollectionProvider).state());
    EXPECT_EQ(container->read(selectedCollectionProvider).state()->id, QStringLiteral("a"));
    EXPECT_EQ(container->read(lastOpenedCollectionIdProvider).state(), QStringLiteral("a"));
    ASSERT_EQ(view->face(), CollectionListView::Face::detail);
    EXPECT_EQ(view->detail()->titleLabel()->text(), QStringLiteral("Clients"));
    // Nothing watches the list while a collection is open: it goes after its keep-alive delay.
    socket.time.advance(60000);
    // Disposal is waited for and not expected at once after the time jump.
    EXPECT_TRUE(
        SocketHarness::spin([&] { return !container->exists(collectionListNotifierProvider); }));
    // The list notifier is gone by now, so the rows have to be loaded again. The highlight checked
    // below therefore cannot be left over from the old notifier's state.
    exitCollectionDrillDown(*container);
    ASSERT_TRUE(
        SocketHarness::spin([&] { return view->face() == CollectionListView::Face::rows; }));
    EXPECT_EQ(view->model()->highlightedId(), QStringLiteral("a"));
}

TEST_F(CollectionScreensTest, TheFormsEnableRule) {
    start(false);
    // The listener keeps the form provider in use for the whole test, during which the reference
    // read below is held.
    subscriptions.push_back(container->listen(createCollectionFormProvider, [] {}));
    CreateCollectionFormNotifier& form = container->read(createCollectionFormProvider);
    // The second argument tells an edit from a creation. A new collection needs a title and
    // nothing else from the user.
    EXPECT_FALSE(form.canSubmit(QString(), false));
    EXPECT_TRUE(form.canSubmit(QStringLiteral("Design"), false));
    // An edit cannot be saved before seeding.
    EXPECT_FALSE(form.canSubmit(QStringLiteral("Design"), true));
    Collection edited{.id = "7", .title = "Design", .colorCode = "#123456", .icon = "x"};
    form.seedForEdit(edited);
    struct Case {
        const char* name;
        QString title;
        std::optional<QString> icon;
        std::optional<QColor> color;
        bool enabled;
    };
    // The rows run in order on one form, and an empty icon or color leaves the earlier choice in
    // place. Each change of icon or colour is therefore followed by a row that undoes it: without
    // "back to the first icon", the two colour rows would also see a changed icon, and the last
    // one would be enabled. Keep the order when adding rows.
    const Case cases[] = {
        {"unchanged", "Design", std::nullopt, std::nullopt, false},
        {"renamed", "Designs", std::nullopt, std::nullopt, true},
        {"another icon", "Design", QStringLiteral("\u2615"), std::nullopt, true},
        {"back to the first icon", "Design", QStringLiteral("x"), std::nullopt, false},
        {"a palette colour", "Design", std::nullopt, QColor::fromRgba(0xFFE53935), true},
        {"back to the seeded colour", "Design", std::nullopt, QColor::fromRgba(0xFF123456), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.icon) {
            form.selectIcon(*c.icon);
        }
        if (c.color) {
            form.selectColor(*c.color);
        }
        EXPECT_EQ(form.canSubmit(c.title, true), c.enabled);
    }
    // A colour outside the palette stays as it was seeded.
    EXPECT_EQ(form.state().initialColor->rgba(), QColor::fromRgba(0xFF123456).rgba());
    // A colour code that cannot be read does not fail the seeding; the form then selects an opaque
    // #2437E0.
    form.seedForEdit(Collection{.id = "8", .title = "T", .colorCode = "bad"});
    EXPECT_EQ(form.state().selectedColor.rgba(), 0xFF2437E0u);
}

TEST_F(CollectionScreensTest, AnUnfiledConversationsPopoverChecksNoRadio) {
    listRows = {collectionRow("a", 0, "Clients"), collectionRow("b", 1, "Projects")};
    start(false);
    showList();
    Conversation conversation;
    conversation.id = QStringLiteral("c1");
    conversation.slug = QStringLiteral("s1");
    // No collection id is passed, unlike in the test that moves a conversation, so the popover has
    // no current collection to mark.
    showMoveToCollectionPopover(*container, host.get(), conversation, QPoint(20, 20));
    ASSERT_TRUE(barrier());
    // Waiting for both radios matters: the loop below would pass without checking anything if it
    // ran over an empty list.
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIn<QRadioButton>(barrier()).size() == 2; }));
    for (QRadioButton* radio : shownIn<QRadioButton>(barrier())) {
        EXPECT_FALSE(radio->isChecked()) << radio->accessibleName().toStdString();
    }
    const QStringList texts = buttonTexts(barrier());
    EXPECT_TRUE(texts.contains(QStringLiteral("Create New Collection")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Remove from Collection")));
}

TEST_F(CollectionScreensTest, MovingFromAToBLeavesAsDetailAtOnce) {
    listRows = {collectionRow("a", 0, "A"), collectionRow("b", 1, "B")};
    // Two conversations are filed so that the move can be seen to take out c1 and leave c2.
    details["a"] = QJsonObject{
        {"id", "a"},
        {"title", "A"},
        {"conversations", QJsonArray{conversationRow("c1", "s1"), conversationRow("c2", "s2")}}};
    start(false);
    showList();
    openDetail("a");
    ASSERT_EQ(detail("a").state().value().conversations.size(), 2);
    Conversation conversation = ConversationModel::fromJson(conversationRow("c1", "s1"));
    // The last argument names the collection the conversation is in, and with it the popover
    // offers removal.
    showMoveToCollectionPopover(*container, host.get(), conversation, QPoint(20, 20),
                                QStringLiteral("a"));
    // The barrier is tested first because buttonTexts would otherwise search a null widget.
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return barrier() && buttonTexts(barrier()).contains(QStringLiteral("B")); }));
    EXPECT_TRUE(buttonTexts(barrier()).contains(QStringLiteral("Remove from Collection")));
    QAbstractButton* toB = nullptr;
    for (QPushButton* button : shownIn<QPushButton>(barrier())) {
        if (button->accessibleName() == QStringLiteral("B")) {
            toB = button;
        }
    }
    ASSERT_TRUE(toB);
    toB->click();
    // The backend still answers with both conversations for a, so a count of 1 comes from the
    // change made to the local state and not from reading the collection again.
    ASSERT_TRUE(
        SocketHarness::spin([&] { return detail("a").state().value().conversations.size() == 1; }));
    EXPECT_EQ(detail("a").state().value().conversations.first().id, QStringLiteral("c2"));
    EXPECT_EQ(socket.backend.requestsTo("/collections/b/conversations", "POST").size(), 1);
}

TEST_F(CollectionScreensTest, ACancelledDeleteSendsNothingAndAConfirmedOneDeletes) {
    listRows = {collectionRow("a", 0, "Clients")};
    start(false);
    Navigator navigator;
    navigator.resize(1280, 800);
    auto* home = new QWidget;
    navigator.setHome(home);
    navigator.show();
    navigatorKey.attach(&navigator);
    openList();
    // Gives null unless the current route is a modal one whose content is the confirm dialog, so
    // it also serves as the condition to wait for.
    const auto dialog = [&navigator]() -> CommonConfirmDialog* {
        auto* route = qobject_cast<ModalRoute*>(navigator.currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    };
    // The lambda returns nothing because the ASSERT macros need a void function.
    const auto openDelete = [&] {
        showCollectionActionsPopover(*container, Collection{.id = "a", .title = "Clients"}, home,
                                     home->mapToGlobal(QPoint(40, 40)));
        QPushButton* remove = nullptr;
        // The search covers the whole window, not just home's children, and skips buttons that are
        // not visible. The helper runs twice, so a hidden button must not be taken for the current
        // one.
        for (QPushButton* button : home->window()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Delete Collection") && button->isVisible()) {
                remove = button;
            }
        }
        ASSERT_TRUE(remove);
        remove->click();
        ASSERT_TRUE(SocketHarness::spin([&] { return dialog() != nullptr; }));
    };
    openDelete();
    EXPECT_EQ(dialog()->messageLabel()->text(),
              QStringLiteral("\"Clients\" will be permanently deleted. Chats inside this "
                             "collection will not be deleted."));
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    // Gives a request that was sent by mistake the time to reach the backend before its absence is
    // checked.
    settle();
    EXPECT_TRUE(socket.backend.requestsTo("/collections/a", "DELETE").isEmpty());
    EXPECT_EQ(shownIds(), (QStringList{"a"}));

    openDelete();
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    // listRows still holds a, and the DELETE route does not change it, so the row disappears
    // through the local state.
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIds().isEmpty(); }));
    EXPECT_EQ(socket.backend.requestsTo("/collections/a", "DELETE").size(), 1);
    // The navigator is a local of this test, so the key has to let go of it before it is
    // destroyed.
    navigatorKey.attach(nullptr);
}

TEST_F(CollectionScreensTest, ThePopoverHeightStaysWithinItsLimits) {
    struct Case {
        const char* name;
        QSize screen;
        QPoint anchor;
        bool upwards;
        int maxHeight;
    };
    // The limit is 70 % of the screen height, but at least 200. A height of 800 gives 560 and 2000
    // gives 1400, while 250 would give 175 and is raised to 200. In the second case only 100 is
    // left below the anchor and 700 above it, so the popover opens upwards.
    const Case cases[] = {
        {"room below", QSize(1280, 800), QPoint(100, 100), false, 560},
        {"near the bottom opens upwards", QSize(1280, 800), QPoint(100, 700), true, 560},
        {"a short screen keeps at least 200", QSize(1280, 250), QPoint(100, 120), false, 200},
        {"a tall room is cut at 70 %", QSize(1280, 2000), QPoint(100, 10), false, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CollectionPopoverPlacement placement =
            CollectionPopoverPlacement::of(c.screen, c.anchor, 280, 200, true);
        EXPECT_EQ(placement.upwards, c.upwards);
        ASSERT_TRUE(placement.maxHeight);
        EXPECT_EQ(*placement.maxHeight, c.maxHeight);
        EXPECT_EQ(placement.width, 280);
    }
    // Narrow screens: the width shrinks and the left edge stays 8 from the side.
    const CollectionPopoverPlacement narrow =
        CollectionPopoverPlacement::of(QSize(250, 800), QPoint(240, 10), 280, 200, true);
    // With a margin of 8 on both sides, 250 - 16 leaves 234. Starting at the anchor's x of 240
    // would run off the screen, so the left edge moves back to 8.
    EXPECT_EQ(narrow.width, 234);
    EXPECT_EQ(narrow.left, 8);
    // With false as the last argument the placement has no height limit at all.
    EXPECT_FALSE(
        CollectionPopoverPlacement::of(QSize(1280, 800), QPoint(1, 1), 220, 100, false).maxHeight);
}

} // namespace
