#include "core_memory_fixture.h"

#include "common_widget/common_button.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "fake_http_responder.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_modal_parts.h"
#include "features/conversation/presentation/core_memory/widgets/pending_forced_dialog.h"
#include "features/conversation/presentation/offered/pending_forced_observer.h"
#include "framework/navigation/navigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QJsonObject announcement(const QString& id, bool forced, int paragraphs = 1) {
    QString body;
    for (int i = 0; i < paragraphs; ++i) {
        body += QStringLiteral("Line %1 of the announcement.\n").arg(i);
    }
    QJsonObject row = memoryRow(id, "2026-03-01T08:00:00Z", "sent", "announcement");
    row.insert("content", body);
    row.insert("force_read", forced);
    row.insert("title", "Notice " + id);
    return row;
}

QJsonObject queue(const QList<QJsonObject>& items) {
    QJsonArray data;
    for (const QJsonObject& item : items) {
        data.append(item);
    }
    return QJsonObject{{"data", data}};
}

// The observer around a stand-in layout in a window with the root navigator, as the root
// screen builds it.
class PendingForcedTest : public CoreMemoryFixture {
protected:
    void SetUp() override {
        CoreMemoryFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        socket.backend.onDeferred("GET", "/my-company-memories/pending-forced",
                                  [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                      if (holdQueue) {
                                          heldQueue = responder;
                                          return;
                                      }
                                      responder->send(FakeHttpReply::json(200, queueReply));
                                  });
        socket.backend.onDeferred("POST", "/my-company-memories/{id}/seen",
                                  [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                      if (holdSeen) {
                                          heldSeen = responder;
                                          return;
                                      }
                                      responder->send(FakeHttpReply::json(seenStatus, {}));
                                  });
    }
    void TearDown() override {
        delete window;
        CoreMemoryFixture::TearDown();
        Navigator::setAnimationsEnabled(true);
    }

    void openShell() {
        start();
        window = new QWidget;
        window->resize(1280, 900);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window);
        column->addWidget(navigator);
        observer = new PendingForcedObserver(*container, new QWidget);
        navigator->setHome(observer);
        window->show();
    }
    PendingForcedState state() { return container->read(pendingForcedNotifierProvider).state(); }
    int queueRequests() const { return requests("/my-company-memories/pending-forced"); }
    int seenRequests() const {
        int count = 0;
        for (const FakeHttpRequest& request : socket.backend.requests()) {
            count += request.method == "POST" && request.path.endsWith("/seen");
        }
        return count;
    }
    PendingForcedDialog* dialog() { return observer ? observer->dialog() : nullptr; }
    bool dialogShows(const QString& title) {
        return SocketHarness::spin([&] {
            PendingForcedDialog* shown = dialog();
            if (!shown || !shown->isVisible()) {
                return false;
            }
            for (QLabel* label : shown->findChildren<QLabel*>()) {
                if (label->text() == title && label->isVisible()) {
                    return true;
                }
            }
            return false;
        });
    }
    CommonButton* acknowledge() {
        return dialog() ? dialog()->findChild<CommonButton*>("announcementAcknowledge") : nullptr;
    }
    bool promptShown() {
        QWidget* chip = dialog()->findChild<QWidget*>("announcementScrollPrompt");
        return chip && chip->isVisible();
    }
    bool modalOpen() { return navigator->routes().size() > 1; }

    QWidget* window = nullptr;
    Navigator* navigator = nullptr;
    QPointer<PendingForcedObserver> observer;
    QJsonObject queueReply{{"data", QJsonArray()}};
    bool holdQueue = false;
    QPointer<FakeHttpResponder> heldQueue;
    bool holdSeen = false;
    QPointer<FakeHttpResponder> heldSeen;
    int seenStatus = 200;
};

} // namespace

TEST_F(PendingForcedTest, AnEmptyQueueOpensNothing) {
    openShell();
    ASSERT_TRUE(SocketHarness::spin([&] { return state().fetched; }));
    settle();
    EXPECT_EQ(queueRequests(), 1);
    EXPECT_FALSE(modalOpen());
    EXPECT_FALSE(observer->dialogOpen());
}

TEST_F(PendingForcedTest, ThreeItemsShowInTurnAndTheModalClosesAfterTheThird) {
    queueReply =
        queue({announcement("a1", false), announcement("a2", false), announcement("a3", false)});
    openShell();
    for (const char* title : {"Notice a1", "Notice a2", "Notice a3"}) {
        ASSERT_TRUE(dialogShows(title)) << title;
        EXPECT_EQ(acknowledge()->text(), QString("OK"));
        ASSERT_TRUE(SocketHarness::spin([&] { return acknowledge()->canPress(); }));
        acknowledge()->click();
        ASSERT_TRUE(SocketHarness::spin([&] { return !state().marking; }));
    }
    ASSERT_TRUE(SocketHarness::spin([&] { return !modalOpen(); }));
    EXPECT_EQ(seenRequests(), 3);
    EXPECT_EQ(state().currentIndex, 3);
    EXPECT_EQ(state().queue.size(), 3) << "acknowledged items stay in the queue";
    EXPECT_FALSE(observer->dialogOpen());
}

TEST_F(PendingForcedTest, AForcedItemIsAcknowledgedOnlyOnceItsBodyWasReadToTheEnd) {
    struct Case {
        const char* name;
        int paragraphs;
        bool overflows;
    };
    for (const Case& c : {Case{"fits", 2, false}, Case{"tall", 400, true}}) {
        SCOPED_TRACE(c.name);
        queueReply =
            queue({announcement(QStringLiteral("f-%1").arg(c.paragraphs), true, c.paragraphs)});
        openShell();
        ASSERT_TRUE(dialogShows(QStringLiteral("Critical Update")));
        EXPECT_EQ(acknowledge()->text(), QString("Make As Read"));
        // The rule runs after the first frame and on every change of the metrics.
        ASSERT_TRUE(SocketHarness::spin([&] { return dialog()->hasOverflow() == c.overflows; }));
        settle();
        EXPECT_EQ(acknowledge()->canPress(), !c.overflows);
        EXPECT_EQ(promptShown(), c.overflows);
        if (c.overflows) {
            QScrollBar* bar = dialog()->body()->verticalScrollBar();
            bar->setValue(bar->maximum() - PendingForcedDialog::kBottomSlack - 1);
            EXPECT_FALSE(acknowledge()->canPress()) << "9 px from the end";
            bar->setValue(bar->maximum() - PendingForcedDialog::kBottomSlack);
            EXPECT_TRUE(acknowledge()->canPress()) << "8 px from the end";
            EXPECT_FALSE(promptShown());
            bar->setValue(0);
            EXPECT_FALSE(acknowledge()->canPress()) << "scrolled back up";
            bar->setValue(bar->maximum());
        }
        // A forced item has no cross, and Escape does not leave it.
        EXPECT_EQ(dialog()->findChild<QWidget*>("announcementClose"), nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog(), &escape);
        settle();
        EXPECT_TRUE(modalOpen());
        acknowledge()->click();
        ASSERT_TRUE(SocketHarness::spin([&] { return !modalOpen(); }));
        delete window;
        window = nullptr;
        subscriptions.clear();
        container->dispose();
        container.reset();
    }
}

TEST_F(PendingForcedTest, EscapeLeavesANormalItemWithoutAcknowledgingIt) {
    queueReply = queue({announcement("n1", false)});
    openShell();
    ASSERT_TRUE(dialogShows(QStringLiteral("Latest Announcement")));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog(), &escape);
    ASSERT_TRUE(SocketHarness::spin([&] { return !modalOpen() && !observer->dialogOpen(); }));
    settle();
    EXPECT_EQ(seenRequests(), 0);
    EXPECT_TRUE(state().hasPending()) << "the item comes back with the next load";
}

TEST_F(PendingForcedTest, NewCompanyMemoryWithTheModalOpenShowsTheNewFirstItem) {
    queueReply = queue({announcement("old", false)});
    ASSERT_TRUE(socket.connect());
    // The observer watches the member's family: NewCompanyMemory reaches the queue.
    openShell();
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kMemoryUser)));
    ASSERT_TRUE(dialogShows(QStringLiteral("Notice old")));

    queueReply = queue({announcement("new", true), announcement("old", false)});
    socket.backend.pushEvent(SocketChannels::privateUser(kMemoryUser), "NewCompanyMemory",
                             QJsonObject{{"id", "new"}});
    ASSERT_TRUE(dialogShows(QStringLiteral("Notice new")));
    EXPECT_EQ(queueRequests(), 2);
    EXPECT_TRUE(modalOpen());
}

TEST_F(PendingForcedTest, AnEventDuringALoadRunsOneMoreLoadAndOtherCallsAreDropped) {
    holdQueue = true;
    openShell();
    ASSERT_TRUE(SocketHarness::spin([&] { return heldQueue != nullptr; }));
    PendingForcedNotifier& notifier = container->read(pendingForcedNotifierProvider);
    QCoro::Task<void> again = notifier.loadIfNeeded();
    settle();
    EXPECT_EQ(queueRequests(), 1) << "a second call while loading sends nothing";

    // The event's item may be newer than the reply under way.
    QCoro::Task<void> fromEvent =
        notifier.loadIfNeeded(PendingForcedNotifier::Trigger::newCompanyMemory);
    holdQueue = false;
    queueReply = queue({announcement("late", false)});
    heldQueue->send(FakeHttpReply::json(200, queue({})));
    ASSERT_TRUE(SocketHarness::spin([&] { return queueRequests() == 2 && !state().loading; }));
    ASSERT_TRUE(dialogShows(QStringLiteral("Notice late")));
}

TEST_F(PendingForcedTest, AnAcknowledgementFinishingAfterAReloadKeepsTheNewFirstItem) {
    queueReply = queue({announcement("a", false), announcement("b", false)});
    openShell();
    ASSERT_TRUE(dialogShows(QStringLiteral("Notice a")));
    holdSeen = true;
    acknowledge()->click();
    ASSERT_TRUE(SocketHarness::spin([&] { return heldSeen != nullptr; }));

    // A reload lands first: its first item is a forced one nobody has acknowledged.
    queueReply = queue({announcement("urgent", true), announcement("b", false)});
    QCoro::Task<void> reload = container->read(pendingForcedNotifierProvider).loadIfNeeded();
    ASSERT_TRUE(SocketHarness::spin([&] { return state().queue.first().id == "urgent"; }));
    heldSeen->send(FakeHttpReply::json(200, {}));
    ASSERT_TRUE(SocketHarness::spin([&] { return !state().marking; }));
    EXPECT_EQ(state().currentIndex, 0);
    EXPECT_EQ(state().current()->id, QString("urgent"));
    ASSERT_TRUE(dialogShows(QStringLiteral("Critical Update")));
}

TEST_F(PendingForcedTest, AFailedAcknowledgementKeepsTheItemWithItsMessage) {
    queueReply = queue({announcement("a", false)});
    seenStatus = 500;
    openShell();
    ASSERT_TRUE(dialogShows(QStringLiteral("Notice a")));
    acknowledge()->click();
    ASSERT_TRUE(SocketHarness::spin([&] { return state().error.has_value() && !state().marking; }));
    const QString message = *state().error;
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(state().currentIndex, 0);
    auto* error = dialog()->findChild<QLabel*>("announcementError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), message);
    EXPECT_TRUE(acknowledge()->canPress()) << "pressing again retries";
}

TEST_F(PendingForcedTest, AMemberWithoutACompanySendsNoRequest) {
    MemorySession::hasCompany = false;
    openShell();
    QCoro::Task<void> loading = container->read(pendingForcedNotifierProvider)
                                    .loadIfNeeded(PendingForcedNotifier::Trigger::newCompanyMemory);
    settle(150);
    EXPECT_EQ(queueRequests(), 0);
    EXPECT_FALSE(state().fetched);
    EXPECT_FALSE(state().loading);
}
