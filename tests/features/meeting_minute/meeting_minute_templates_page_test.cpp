/*
 * Drives the meeting-minute templates page from a fake HTTP backend up to its widgets, with the
 * real datasource and repository in between. A test scripts the backend, or makes it refuse
 * connections, and then opens the page at a width that selects the wide or the narrow layout. The
 * page reads its data from the fixture's provider container, which outlives it, so a test can
 * destroy and reopen a page to see which state goes with it. Retry waits run on the harness's
 * virtual time and have to be advanced by hand.
 */
#include "api_harness.h"
#include "qt_printers.h"

#include "common_widget/common_button.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_template_detail_page.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_template_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/current_template_pill.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_card.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_document.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_list_panel.h"
#include "features/meeting_minute/presentation/widgets/template_document_view.h"
#include "features/meeting_minute/presentation/widgets/use_template_bottom_bar.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

const QString kTemplatesPath = QStringLiteral("/meeting-minutes/templates");

// Without the last argument the row still carries the mobile_content key, with JSON null as its
// value.
QJsonObject templateRow(const QString& id, const QString& name, const QString& content,
                        const QJsonValue& mobile = QJsonValue::Null) {
    return {{"id", id},
            {"name", name},
            {"content", content},
            {"mobile_content", mobile},
            {"status", "active"}};
}

// The current page equals the last page, so the reply describes a list with nothing further to
// fetch.
QJsonObject templatePage(const QJsonArray& rows) {
    return {{"data", rows}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}};
}

// The templates page against the fake backend, in a window of a chosen width.
class MeetingMinuteTemplatesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        remote = std::make_shared<MeetingMinuteRemoteDatasource>(*h.service);
        // The two nulls stand where the record flow test passes a local data source and a socket
        // service; the template list is loaded here without either.
        repository =
            std::make_shared<MeetingMinuteRepositoryImpl>(remote, nullptr, nullptr, h.time);
        // Only the repository is replaced, so the template list and current-template providers run
        // their real code. The value is converted to the interface pointer first, because that is
        // the type the provider holds.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{meetingMinuteRepositoryProvider.overrideWithValue(
                std::shared_ptr<MeetingMinuteRepository>(repository))},
            &h.time);
    }
    void TearDown() override {
        // Both pages were built on the container, so they go first. Flushing the deferred deletes
        // then removes widgets that were only queued for deletion, before the container they may
        // still listen to is disposed.
        page.reset();
        detailPage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        container->dispose();
    }

    void serve(const QJsonArray& rows) {
        h.backend.onJson("GET", kTemplatesPath, 200, templatePage(rows));
    }
    // The rows cover the three kinds of mobile content: null for a, blanks only for b, and real
    // text for c. Row b also has a percent escape, so its content "# B %23 body" has to be shown
    // as "# B # body".
    void serveThree() {
        serve({templateRow("a", "Standup", "# A body"),
               templateRow("b", "Review", "# B %23 body", "   "),
               templateRow("c", "Retro", "# C body", "# C mobile")});
    }

    // Pass false for wait when the load cannot finish by itself: settle does not run out retry
    // waits, so such a test calls runOutRetries instead.
    void open(int width, bool wait = true) {
        page = std::make_unique<MeetingMinuteTemplatePage>(*container);
        page->resize(width, 700);
        page->show();
        if (wait) {
            settle();
        }
    }
    bool loading() const {
        return container->read(meetingMinuteTemplatesProvider).state().isLoading();
    }
    // A refused GET is retried after a wait; runs the waits until the load gives up.
    void runOutRetries() {
        // Each pass waits until a new delay is drawn or the load ends, then moves virtual time on
        // by the latest draw so that the next attempt can start. The cap of 30 passes ends the
        // loop even if the load never gives up.
        for (int i = 0; i < 30 && loading(); ++i) {
            const std::size_t drawn = h.draws.size();
            spinUntil([&] { return h.draws.size() > drawn || !loading(); });
            if (loading() && !h.draws.empty()) {
                h.time.advance(h.draws.back());
            }
        }
        settle();
    }
    // Lets replies arrive and old widgets go.
    void settle() {
        // Zero leaves virtual time where it is, so a pending retry wait is not run out here.
        h.time.advance(0);
        spinUntil(
            [&] { return !container->read(meetingMinuteTemplatesProvider).state().isLoading(); });
        // Deferred deletes are sent explicitly because processEvents does not deliver them when
        // called like this. The second round is needed since the events handled in between can
        // replace widgets and queue new deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<MeetingMinuteTemplateCard*> cards() const { return page->listPanel()->cards(); }
    // The flags follow card order, so index 0 belongs to the first row served.
    QList<bool> selection() const {
        QList<bool> selected;
        for (MeetingMinuteTemplateCard* card : cards()) {
            selected.append(card->isSelected());
        }
        return selected;
    }
    // Works only in the wide layout, since the narrow one has no detail panel. If the panel shows
    // no document, the result is an empty string and the comparison in the test fails instead of
    // crashing.
    QString shownBody() const {
        auto* document = page->detailPanel()->findChild<MeetingMinuteTemplateDocument*>();
        return document ? document->documentView()->markdown() : QString();
    }
    // Visibility is judged relative to root, so a child counts as visible even if root itself is
    // not on screen. With the default name, children are matched by type alone.
    template <class W> static W* visibleChild(QWidget* root, const QString& name = {}) {
        for (W* child : root->findChildren<W*>(name)) {
            if (child->isVisibleTo(root)) {
                return child;
            }
        }
        return nullptr;
    }

    // Declared first and so destroyed last: the datasource, the repository and the container all
    // use its service or its clock.
    ApiHarness h;
    std::shared_ptr<MeetingMinuteRemoteDatasource> remote;
    std::shared_ptr<MeetingMinuteRepositoryImpl> repository;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<MeetingMinuteTemplatePage> page;
    std::unique_ptr<MeetingMinuteTemplateDetailPage> detailPage;
};

TEST_F(MeetingMinuteTemplatesPageTest, DesktopSelectsTheFirstThenThePickedTemplate) {
    serveThree();
    open(1280);
    ASSERT_EQ(cards().size(), 3);
    EXPECT_EQ(cards()[2]->name(), "Retro");
    EXPECT_EQ(selection(), (QList<bool>{true, false, false}));
    EXPECT_EQ(shownBody(), "# A body");

    QTest::mouseClick(cards()[2], Qt::LeftButton);
    settle();
    EXPECT_EQ(selection(), (QList<bool>{false, false, true}));
    // Row c also has the mobile text "# C mobile", so this value proves that the wide layout
    // ignores that field.
    EXPECT_EQ(shownBody(), "# C body") << "desktop always shows content";

    QTest::mouseClick(cards()[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(shownBody(), "# B # body") << "escapes decoded";

    // Only the page is destroyed. The container keeps the loaded list, so the second page shows it
    // without another GET, while the selection starts again at the first card.
    page.reset();
    settle();
    open(1280);
    EXPECT_EQ(selection(), (QList<bool>{true, false, false})) << "the pick went with the page";
    EXPECT_EQ(h.backend.requestsTo(kTemplatesPath, "GET").size(), 1) << "the list is kept";
}

TEST_F(MeetingMinuteTemplatesPageTest, UseTemplateMakesItCurrentWithoutChangingTheSelection) {
    serveThree();
    open(1280);
    // Two states are kept apart here: the selected card, which belongs to the page, and the
    // current template id, which lives in the container. Using b sets the id; clicking a
    // afterwards moves only the selection.
    QTest::mouseClick(cards()[1], Qt::LeftButton);
    settle();
    auto* use = visibleChild<CommonButton>(page->detailPanel(), "useTemplateButton");
    ASSERT_TRUE(use);
    QTest::mouseClick(use, Qt::LeftButton);
    settle();
    EXPECT_EQ(container->read(currentMeetingMinuteTemplateIdProvider).state(), QString("b"));
    EXPECT_TRUE(visibleChild<CurrentTemplatePill>(page->detailPanel()));
    // For the template on show, the pill and the button exclude each other.
    EXPECT_FALSE(visibleChild<CommonButton>(page->detailPanel(), "useTemplateButton"));

    QTest::mouseClick(cards()[0], Qt::LeftButton);
    settle();
    EXPECT_TRUE(visibleChild<CommonButton>(page->detailPanel(), "useTemplateButton"))
        << "A still offers the button";
    EXPECT_EQ(container->read(currentMeetingMinuteTemplateIdProvider).state(), QString("b"))
        << "browsing does not change the current template";

    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(container->read(currentMeetingMinuteTemplateIdProvider).state(), QString("b"))
        << "kept after the page is gone";
}

TEST_F(MeetingMinuteTemplatesPageTest, MobileListAndDetailPage) {
    serveThree();
    // At 600 px there is no detail panel, so a template opens in a page of its own, which the test
    // builds directly from the loaded entry.
    open(600);
    EXPECT_EQ(page->detailPanel(), nullptr);
    EXPECT_EQ(selection(), (QList<bool>{false, false, false})) << "no card is selected";

    // Row 1 has only blanks as mobile content and shows its decoded content; row 2 has its own
    // mobile text and shows that.
    struct Case {
        int row;
        QString body;
    } const cases[] = {{1, "# B # body"}, {2, "# C mobile"}};
    for (const Case& c : cases) {
        const MeetingMinuteTemplate entry =
            container->read(meetingMinuteTemplatesProvider).state().value()[c.row];
        detailPage = std::make_unique<MeetingMinuteTemplateDetailPage>(*container, entry);
        detailPage->resize(600, 800);
        detailPage->show();
        EXPECT_EQ(detailPage->document()->documentView()->markdown(), c.body)
            << "blank mobile content falls back to content";
    }

    // The loop replaced the detail page on each turn, so the one left belongs to row 2 and the
    // click below must store the id "c".
    UseTemplateBottomBar* bar = detailPage->bottomBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(visibleChild<CurrentTemplatePill>(detailPage.get()));
    // Nothing is settled after this click, so the bar has to hide and the pill has to appear
    // within the click itself.
    QTest::mouseClick(bar->button(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(visibleChild<CurrentTemplatePill>(detailPage.get()));
    EXPECT_EQ(container->read(currentMeetingMinuteTemplateIdProvider).state(), QString("c"));
}

TEST_F(MeetingMinuteTemplatesPageTest, AnEmptyListShowsNoData) {
    // The load succeeds with zero rows, so this is the empty state and not an error.
    serve({});
    open(1280);
    EXPECT_TRUE(cards().isEmpty());
    auto* noData = qobject_cast<NoDataWidget*>(page->detailPanel()->content());
    ASSERT_TRUE(noData);
    EXPECT_EQ(noData->message(), "No data available");
}

TEST_F(MeetingMinuteTemplatesPageTest, NoConnectionOffersARetryThatLoadsAgain) {
    h.refuseConnections();
    // Does not wait, because a refused load goes through retry waits that settle would not
    // advance.
    open(1280, false);
    runOutRetries();
    ASSERT_FALSE(loading());
    auto* disconnected = page->listPanel()->findChild<DisconnectedView*>();
    ASSERT_TRUE(disconnected);
    EXPECT_TRUE(qobject_cast<NoDataWidget*>(page->detailPanel()->content()));

    // The backend has to accept connections and know the rows before the click, since the click
    // starts the new GET.
    h.acceptConnections();
    serveThree();
    QTest::mouseClick(disconnected->retryButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(cards().size(), 3);
    EXPECT_EQ(shownBody(), "# A body");
}

TEST_F(MeetingMinuteTemplatesPageTest, AnyOtherFailureShowsItsTextWithoutRetry) {
    // 202 is a success status, but the reply has no list in it, so the load has to end as a
    // failure. No retry wait is advanced here, so it must give up on the first reply.
    h.backend.onJson("GET", kTemplatesPath, 202, QJsonObject{});
    open(1280);
    EXPECT_FALSE(page->listPanel()->findChild<DisconnectedView*>());
    auto* message = page->listPanel()->findChild<QLabel*>("meetingMinuteTemplateError");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "Failed to load templates");
}

} // namespace
