/*
 * Opens the core memory page in a real window and checks what the user sees and can do there:
 * spinner, empty view, paging, copying and deleting. The page takes its data from the fixture's
 * container, so a test prepares the routes and permissions before openPage(). Toasts go to a
 * recorder. The expected texts are then read from the page's own widgets, from the recorder or
 * from the clipboard.
 */
#include "core_memory_fixture.h"
#include "recording_toasts.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/conversation/presentation/core_memory/pages/core_memory_detail_page.h"
#include "framework/navigation/navigator.h"
#include "shared/toast/app_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

class CoreMemoryPageTest : public CoreMemoryFixture {
public:
    // The toast service, its clock and the animation switch are global, so whatever is set here
    // has to be put back in TearDown().
    void SetUp() override {
        CoreMemoryFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&socket.time);
        // Reads the set through this at the time of the question. Fill it before openPage(), so
        // the page is built with the right answer.
        extraOverrides.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
    }
    // The window goes first because the page inside it works with the container, which the base
    // class disposes of next. Then the global toast pointers are cleared, since toasts and the
    // clock die with this object.
    void TearDown() override {
        delete window;
        CoreMemoryFixture::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        Navigator::setAnimationsEnabled(true);
    }
    // A Navigator fills the window because the confirm dialog is looked for below the window and
    // needs somewhere to open.
    CoreMemoryDetailPage* openPage() {
        start();
        window = new QWidget;
        window->resize(1400, 900);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window);
        column->addWidget(navigator);
        view = new CoreMemoryDetailPage(*container);
        navigator->setHome(view);
        window->show();
        // One short run of the event loop for layout and the first requests.
        settle(20);
        return view;
    }
    // Polls, because the dialog appears only after the waiting task has run. Hidden dialogs are
    // passed over; null means none became visible in time.
    CommonConfirmDialog* prompt() {
        CommonConfirmDialog* shown = nullptr;
        SocketHarness::spin([&] {
            for (CommonConfirmDialog* dialog : window->findChildren<CommonConfirmDialog*>()) {
                if (dialog->isVisible()) {
                    shown = dialog;
                }
            }
            return shown != nullptr;
        });
        return shown;
    }

    RecordingToasts toasts;
    QSet<QString> permissions;
    QWidget* window = nullptr;
    Navigator* navigator = nullptr;
    CoreMemoryDetailPage* view = nullptr;
};

// rows(30, 30) gives s59 down to s30, newest first, as the server would send them.
QList<QJsonObject> rows(int from, int count) {
    QList<QJsonObject> list;
    for (int i = from + count - 1; i >= from; --i) {
        list.append(memoryRow(QStringLiteral("s%1").arg(i), minuteStamp(i)));
    }
    return list;
}

} // namespace

// Text inserts are joined and the line breaks at the end are cut: "Gate " and "code\n\n" become
// "Gate code". Inserts that are an object or a number are left out. Content that is not a JSON
// array is returned unchanged, even with its spaces at the end.
TEST(CoreMemoryCopyTest, CopiesTheTextInsertsOfADeltaAndAnythingElseAsItStands) {
    struct Case {
        QString content;
        QString copied;
    };
    const Case cases[] = {
        {R"([{"insert":"Gate "},{"insert":{"mention":"x"}},{"insert":"code\n\n"}])", "Gate code"},
        {R"([{"insert":"Plain"},{"insert":""},{"insert":7}])", "Plain"},
        {"[not a delta", "[not a delta"},
        {R"({"insert":"an object"})", R"({"insert":"an object"})"},
        {"Just text  ", "Just text  "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreMemoryDetailPage::copyText(c.content), c.copied) << c.content.toStdString();
    }
}

TEST_F(CoreMemoryPageTest, TheSpinnerShowsWhileLoadingThenNoMemoriesYet) {
    // Keeping the responder holds the first load open, so the spinner can be observed before the
    // reply is sent.
    QPointer<FakeHttpResponder> held;
    socket.backend.onDeferred(
        "GET", "/core-company-memories",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    openPage();
    ASSERT_TRUE(SocketHarness::spin([&] { return !held.isNull(); }));
    EXPECT_EQ(view->body(), view->spinner());
    held->send(FakeHttpReply::json(200, page({}, 1, 1, 0)));
    ASSERT_TRUE(settled(coreMemoryListProvider));
    settle(20);
    EXPECT_EQ(view->body(), view->emptyView());
    EXPECT_EQ(view->countLabel()->text(), "0 Memories");
    EXPECT_EQ(view->createButton(), nullptr) << "no create button without create_core_memory";
    EXPECT_TRUE(view->pendingButton()->isVisibleTo(window)) << "the pending button always shows";
}

TEST_F(CoreMemoryPageTest, TheLoadingRowShowsOnlyWhileAnOlderPageLoads) {
    permissions.insert(QStringLiteral("create_core_memory"));
    QPointer<FakeHttpResponder> second;
    // The first page has 30 of 45 rows and can be answered at once, since only the second load is
    // to be observed.
    socket.backend.on("GET", "/core-company-memories", [&](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, page(rows(30, 30), 1, 2, 45));
    });
    openPage();
    ASSERT_TRUE(settled(coreMemoryListProvider));
    settle(40);
    EXPECT_NE(view->createButton(), nullptr);
    EXPECT_EQ(view->countLabel()->text(), "45 Memories");
    EXPECT_EQ(view->body(), view->list());
    EXPECT_FALSE(view->showsLoadingRow());
    EXPECT_LT(view->list()->builtWidgetCount(), 30) << "only rows on screen are built";
    // Replaces the immediate answer for the same route, so the next page stays open until the test
    // replies.
    socket.backend.onDeferred(
        "GET", "/core-company-memories",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { second = responder; });
    // Index n - 5 on screen asks for the next page.
    view->list()->jumpTo(25);
    // With 30 rows, n - 5 is index 25, and having it on screen is enough to send the request.
    ASSERT_TRUE(SocketHarness::spin([&] { return !second.isNull(); }));
    settle(20);
    EXPECT_TRUE(view->showsLoadingRow());
    // The rows already shown stay in place while the older page loads.
    EXPECT_EQ(view->list()->itemPositions().isEmpty(), false);
    // s15 to s29 continue below s30 without overlap, so the list grows to 30 + 15 = 45.
    second->send(FakeHttpReply::json(200, page(rows(15, 15), 2, 2, 45)));
    ASSERT_TRUE(SocketHarness::spin([&] { return !view->showsLoadingRow(); }));
    EXPECT_EQ(view->shownMemories().size(), 45);
}

TEST_F(CoreMemoryPageTest, CopyAndDeleteFromABubble) {
    QJsonObject rich = memoryRow("s2", minuteStamp(2));
    rich.insert("content",
                R"([{"insert":"Gate code "},{"insert":"4411\n","attributes":{"bold":true}}])");
    // Begins with a bracket like a delta but does not parse, so it must be copied as it stands.
    QJsonObject bracketed = memoryRow("s1", minuteStamp(1));
    bracketed.insert("content", "[draft] not a delta");
    socket.backend.onJson("GET", "/core-company-memories", 200, page({rich, bracketed}, 1, 1, 2));
    socket.backend.onJson("DELETE", "/core-company-memories/s2", 200,
                          QJsonObject{{"message", "Memory deleted successfully"}});
    openPage();
    ASSERT_TRUE(settled(coreMemoryListProvider));
    settle(40);
    ASSERT_EQ(view->shownMemories().size(), 2);
    // s2 is the newer row and therefore comes first. Its two inserts give "Gate code 4411": the
    // bold attribute plays no part and the final line break is cut.
    view->copyMemory(view->shownMemories().at(0));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Gate code 4411");
    view->copyMemory(view->shownMemories().at(1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "[draft] not a delta");
    EXPECT_TRUE(toasts.texts().contains("Message copied"));

    // confirmDelete() does not finish until the dialog is answered, so it is kept running here
    // while the test finds and clicks the button.
    TaskResult<void> deleting(view->confirmDelete(view->shownMemories().at(0)));
    CommonConfirmDialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Delete memory?");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(SocketHarness::spin([&] { return deleting.isDone(); }));
    settle(20);
    EXPECT_EQ(view->countLabel()->text(), "1 Memories");
    ASSERT_EQ(view->shownMemories().size(), 1);
    EXPECT_EQ(view->shownMemories().first().id, "s1");
    // The count shows that the server's message appears as a toast exactly once.
    EXPECT_EQ(toasts.texts().count("Memory deleted successfully"), 1);
}
