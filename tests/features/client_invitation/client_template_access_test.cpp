// The template access of an accepted client: its state against the fake backend, and the
// page on wide and narrow windows.
#include "client_invitation_fixture.h"

#include "fake_http_reply.h"
#include "recording_toasts.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/views/list_error_view.h"
#include "features/client_invitation/presentation/offered/client_invitation_page.h"
#include "features/client_invitation/presentation/pages/client_template_access_page.h"
#include "features/client_invitation/presentation/widgets/client_access_panes.h"
#include "features/client_invitation/presentation/widgets/client_template_option_card.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Fields = QList<QPair<QString, QString>>;

// Every row has the same creation time, so tests tell templates apart by id, or by the name made
// from it.
QJsonObject templateRow(const QString& id, const QString& kind = QStringLiteral("internal")) {
    return {{"id", id},
            {"name", "Template " + id},
            {"kind", kind},
            {"created_at", "2026-10-20T02:00:00.000000Z"}};
}

QJsonObject templatesReply(const QStringList& ids) {
    QJsonArray rows;
    for (const QString& id : ids) {
        rows.append(templateRow(id));
    }
    return {{"data", rows}};
}

QJsonObject clientReply(const QString& id, const QString& access, const QStringList& ids) {
    QJsonArray templates;
    for (const QString& templateId : ids) {
        templates.append(QJsonObject{{"id", templateId}});
    }
    // The fixture's row is the starting point, and insert() replaces a key that is already there,
    // so the status ends up approved whatever the base row held. Each template is reduced to its
    // id, so names can come only from the template list.
    QJsonObject row = clientRow(id);
    row.insert("status", "approved");
    row.insert("template_access", access);
    row.insert("templates", templates);
    row.insert("approved_at", "2026-11-02T03:15:00Z");
    return {{"data", row}};
}

QString clientPath(const QString& id) {
    return kClientList + QLatin1Char('/') + id;
}

// A list of pairs keeps the order of the parts and any repeated name, so comparing two of them
// also checks the order in which fields were sent.
Fields formOf(const FakeHttpRequest& request) {
    Fields fields;
    for (const FakeHttpPart& part : request.multipartParts()) {
        fields.append({part.name, QString::fromUtf8(part.body)});
    }
    return fields;
}

// Ticks are compared as sets, so the order of ids does not matter in these checks.
QSet<QString> idSet(const QStringList& ids) {
    return QSet<QString>(ids.begin(), ids.end());
}

// The state of one client, kept alive by a subscription.
struct AccessFixture : ClientInvitationFixture {
    // Listening is what creates the state and sends its first two requests, so both are already
    // waiting to be answered when a test body starts.
    explicit AccessFixture(const QString& id = QStringLiteral("a1")) : id(id) {
        access.emplace(container.listen(clientTemplateAccessProvider(id),
                                        [](const ClientTemplateAccessState&) {}));
    }
    ClientTemplateAccessNotifier& accessNotifier() {
        // The notifier is read from the container on each call, so after the state was dropped and
        // opened again this reaches the new one. A reference kept from before would not.
        return container.read(clientTemplateAccessProvider(id));
    }
    const ClientTemplateAccessState& accessState() { return accessNotifier().state(); }
    // Answers the first load with the client's access and the listed templates.
    void load(const QString& access, const QStringList& clientIds, const QStringList& listed) {
        // Here `access` is the string parameter, which hides the subscription member of the same
        // name. One waiting request of each kind is answered, so the method also serves a retry or
        // a reopened client.
        answer(clientPath(id), 200, clientReply(id, access, clientIds));
        answer(kTemplateList, 200, templatesReply(listed));
        // A failed ASSERT leaves only this helper, which is why it returns void. The calling test
        // carries on and fails at its own checks.
        ASSERT_TRUE(spinUntil([&] { return !accessState().isLoading; }));
    }

    QString id;
    // Optional so that a test can end the subscription early with reset(). As a member of the
    // derived struct it is destroyed before the inherited container it listens on.
    std::optional<ProviderSubscription> access;
};

TEST(ClientTemplateAccess, AsksForBothAtOnceAndTicksByTheClientsAccess) {
    struct Case {
        const char* name;
        QString access;
        QStringList clientIds;
        QStringList ticked;
    };
    const QStringList listed = {"t1", "t2", "t3"};
    // The last two cases separate "selected" from "all": an empty selection ticks nothing, and an
    // id missing from the list is dropped, so t3, gone, t1 leaves t1 and t3.
    const Case cases[] = {
        {"all ticks every listed template", "all", {}, {"t1", "t2", "t3"}},
        {"an unknown access reads as all", "some", {"t2"}, {"t1", "t2", "t3"}},
        {"selected keeps only listed ids", "selected", {"t3", "gone", "t1"}, {"t1", "t3"}},
        {"selected with none ticks nothing", "selected", {}, {}},
    };
    for (const Case& c : cases) {
        AccessFixture f;
        // Both requests are out before either is answered.
        const QPointer<FakeHttpResponder> client = f.next(clientPath("a1"));
        const QPointer<FakeHttpResponder> templates = f.next(kTemplateList);
        ASSERT_TRUE(client && templates) << c.name;
        EXPECT_EQ(templates->request().query.queryItemValue("external"), QStringLiteral("1"));
        EXPECT_FALSE(templates->request().query.hasQueryItem("search"));
        // The template list is answered alone first. The state must go on loading, because which
        // ids to tick cannot be settled until the client's access is known.
        templates->send(FakeHttpReply::json(200, templatesReply(listed)));
        f.settle();
        EXPECT_TRUE(f.accessState().isLoading) << c.name << ": applied together";
        client->send(FakeHttpReply::json(200, clientReply("a1", c.access, c.clientIds)));
        ASSERT_TRUE(spinUntil([&] { return !f.accessState().isLoading; })) << c.name;
        EXPECT_EQ(f.accessState().ticked, idSet(c.ticked)) << c.name;
        // The baseline is the set that later ticks are compared with. It starts equal to the
        // ticks, so there is nothing to confirm straight after a load.
        EXPECT_EQ(f.accessState().baseline, idSet(c.ticked)) << c.name;
        EXPECT_EQ(f.accessState().templates.size(), 3) << c.name;
        EXPECT_FALSE(f.accessState().canConfirm()) << c.name;
    }
}

TEST(ClientTemplateAccess, AFailedLoadNamesTheInvitationsFailureFirst) {
    struct Case {
        int clientStatus;
        int templatesStatus;
        QString error;
    };
    const QJsonObject refused{{"message", "client_gone"}};
    // When both requests fail the client's message wins, so the third case gives client_gone and
    // not templates_down.
    const Case cases[] = {
        {404, 200, "client_gone"},
        {200, 500, "templates_down"},
        {404, 500, "client_gone"},
    };
    for (const Case& c : cases) {
        AccessFixture f;
        f.answer(clientPath("a1"), c.clientStatus,
                 c.clientStatus == 200 ? clientReply("a1", "all", {}) : refused);
        f.answer(kTemplateList, c.templatesStatus,
                 c.templatesStatus == 200 ? templatesReply({"t1"})
                                          : QJsonObject{{"message", "templates_down"}});
        ASSERT_TRUE(spinUntil([&] { return !f.accessState().isLoading; }));
        ASSERT_TRUE(f.accessState().error.has_value());
        EXPECT_EQ(*f.accessState().error, c.error);
        // One good answer is not applied by itself: in the second case the client has access to
        // all, yet nothing is ticked because the list failed.
        EXPECT_TRUE(f.accessState().ticked.isEmpty());
        EXPECT_FALSE(f.accessState().canConfirm());
    }
}

TEST(ClientTemplateAccess, SavesTheTickedIdsInListOrderAndOnlyRealChanges) {
    AccessFixture f;
    // "gone" is not in the list, so both the ticks and the baseline start as just t3.
    f.load("selected", {"t3", "gone"}, {"t1", "t2", "t3"});
    ClientTemplateAccessNotifier& n = f.accessNotifier();

    n.toggle("t2");
    n.toggle("t2");
    EXPECT_FALSE(f.accessState().canConfirm()) << "tick and untick is no change";
    // Ticked out of list order.
    n.toggle("t1");
    // t3 is removed and ticked again, so the ids were last ticked in the order t1, t3, t2. The
    // request must still carry them as t1, t2, t3.
    n.toggle("t3");
    n.toggle("t3");
    n.toggle("t2");
    EXPECT_TRUE(f.accessState().canConfirm());

    // A QCoro task runs from the call up to its first suspension, so the first save has its
    // request out before anything awaits it. The second call therefore meets a save in progress
    // and ends with false, without a request of its own.
    QCoro::Task<bool> saving = n.save();
    QCoro::Task<bool> second = n.save();
    const QPointer<FakeHttpResponder> save = f.next(clientPath("a1"), "POST");
    ASSERT_TRUE(save);
    EXPECT_EQ(formOf(save->request()), (Fields{{"template_access", "selected"},
                                               {"template_ids[0]", "t1"},
                                               {"template_ids[1]", "t2"},
                                               {"template_ids[2]", "t3"}}))
        << "list order, the dropped id not sent back";
    // A tick during the save stays a change afterwards.
    n.toggle("t1");
    save->send(FakeHttpReply::json(200, clientReply("a1", "selected", {"t1", "t2", "t3"})));
    EXPECT_EQ(runTask(std::move(saving)), std::optional<bool>(true));
    EXPECT_EQ(runTask(std::move(second)), std::optional<bool>(false)) << "refused while saving";
    EXPECT_EQ(f.requestCount(clientPath("a1"), "POST"), 1);
    EXPECT_EQ(f.accessState().baseline, idSet({"t1", "t2", "t3"}));
    EXPECT_TRUE(f.accessState().canConfirm());
    n.toggle("t1");
    EXPECT_FALSE(f.accessState().canConfirm()) << "back to what was saved";
}

TEST(ClientTemplateAccess, AFailedSaveKeepsTheTicksForAnotherTry) {
    AccessFixture f;
    f.load("all", {}, {"t1", "t2"});
    // "all" ticked t1 and t2, so this leaves only t1 and makes a change to save.
    f.accessNotifier().toggle("t2");
    QCoro::Task<bool> saving = f.accessNotifier().save();
    f.answer(clientPath("a1"), 422, QJsonObject{{"message", "access_locked"}}, "POST");
    EXPECT_EQ(runTask(std::move(saving)), std::optional<bool>(false));
    EXPECT_EQ(f.accessState().saveError, std::optional<QString>("access_locked"));
    // The refused save rolls nothing back: the ticks keep the user's choice and the baseline stays
    // as loaded, so the same change can be sent again.
    EXPECT_EQ(f.accessState().ticked, idSet({"t1"}));
    EXPECT_TRUE(f.accessState().canConfirm());
    // The error stays in the state until it is consumed, which lets a listener show it once.
    f.accessNotifier().consumeSaveError();
    EXPECT_FALSE(f.accessState().saveError.has_value());
    // Nothing ticked cannot be saved.
    f.accessNotifier().toggle("t1");
    // The empty set differs from the baseline of t1 and t2, so a change alone is not enough: at
    // least one id must be ticked. save() applies the same rule itself and sends nothing, which
    // keeps the request count at 1.
    EXPECT_FALSE(f.accessState().canConfirm());
    EXPECT_EQ(runTask(f.accessNotifier().save()), std::optional<bool>(false));
    EXPECT_EQ(f.requestCount(clientPath("a1"), "POST"), 1);
}

TEST(ClientTemplateAccess, AnAnswerAfterTheClientWasLeftChangesNothingAndReopeningLoadsAgain) {
    AccessFixture f;
    // Both requests are held unanswered, so the replies can be sent after the subscription has
    // ended.
    const QPointer<FakeHttpResponder> client = f.next(clientPath("a1"));
    const QPointer<FakeHttpResponder> templates = f.next(kTemplateList);
    f.access.reset();
    // The state goes on the container's clock once nothing watches it.
    f.h.time.advance(1);
    f.settle();
    client->send(FakeHttpReply::json(200, clientReply("a1", "all", {})));
    templates->send(FakeHttpReply::json(200, templatesReply({"t1"})));
    f.settle();

    f.access.emplace(f.container.listen(clientTemplateAccessProvider("a1"),
                                        [](const ClientTemplateAccessState&) {}));
    EXPECT_TRUE(f.accessState().isLoading) << "a fresh state";
    f.load("selected", {"t1"}, {"t1", "t2"});
    // One request belongs to the abandoned state and one to the new one. The ticks below come from
    // the second answer: the first one granted all, which would have ticked t2 as well.
    EXPECT_EQ(f.requestCount(clientPath("a1")), 2);
    EXPECT_EQ(f.accessState().ticked, idSet({"t1"}));
}

// The page of client "a1" inside the invitation page, in a window of the given width.
struct AccessPage : AccessFixture {
    // The base is built with its default id "a1", the same id as the client opened below, so the
    // fixture's subscription and the page share one state and one pair of requests.
    explicit AccessPage(int width) {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // The counter is shared by all instances in the process: the first page starts at 09:01,
        // the second at 09:02. The time AppToast reads therefore never repeats from one test to
        // the next.
        static int minutes = 0;
        h.time.setNow(
            QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        // Opening a preview loads the template and its actor preview. These standing routes answer
        // both, so tests only have to answer the client and list requests by hand.
        h.backend.on("GET", kTemplateList + QStringLiteral("/{id}"), [](const FakeHttpRequest& r) {
            return FakeHttpReply::json(200, QJsonObject{{"data", templateRow(r.param("id"))}});
        });
        h.backend.on("GET", kTemplateList + QStringLiteral("/{id}/actor-preview"),
                     [](const FakeHttpRequest&) {
                         return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}});
                     });
        window.resize(width, 800);
        page = new ClientInvitationPage(container, &window);
        page->setGeometry(window.rect());
        window.show();
        ClientInvitation opened;
        opened.id = QStringLiteral("a1");
        opened.name = QStringLiteral("Irrawaddy Traders");
        opened.email = QStringLiteral("hello@irrawaddy.example");
        opened.status = ClientInvitationStatus::approved;
        notifier().openTemplateAccess(opened);
    }
    ~AccessPage() {
        // The page goes first, while the toast service, the window and the container still exist.
        // Deleting it by hand is fine although the window is its parent, because a QObject leaves
        // its parent when destroyed. The AppToast pointers are global and must be cleared before
        // the members they point to are gone.
        delete page;
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    ClientTemplateAccessPage* accessPage() const {
        // The cast gives null when no access page is open, so tests check the result before using
        // it.
        return qobject_cast<ClientTemplateAccessPage*>(page->access());
    }
    QList<ClientTemplateOptionCard*> cards() const {
        ClientTemplateAccessPage* shown = accessPage();
        // An empty list stands for both no access page and no cards on show, as when a narrow
        // window displays the preview. Callers that index into it need the cards to be there.
        return shown && shown->cards() ? shown->cards()->cards()
                                       : QList<ClientTemplateOptionCard*>();
    }
    QList<bool> ticks() const {
        QList<bool> out;
        for (ClientTemplateOptionCard* card : cards()) {
            out << card->checkBox()->value();
        }
        return out;
    }
    // Unlike cards(), this needs the access page to be open, since the pointer is not checked.
    bool confirmEnabled() const { return accessPage()->confirmRow()->confirmButton()->canPress(); }

    RecordingToasts toasts;
    QWidget window;
    ClientInvitationPage* page = nullptr;
};

TEST(ClientTemplateAccessPage, WideWindowTicksPreviewsAndSaves) {
    AccessPage f(1400);
    ASSERT_NE(f.accessPage(), nullptr);
    // The access page takes the place of the invitation list, which is gone until the user goes
    // back.
    EXPECT_EQ(f.page->list(), nullptr);
    EXPECT_TRUE(f.accessPage()->isDesktopLayout());
    EXPECT_EQ(f.accessPage()->heading()->countText(), QString()) << "no count while loading";
    f.load("all", {}, {"t1", "t2", "t3"});
    EXPECT_EQ(f.accessPage()->heading()->countText(), QStringLiteral("3 Templates"));
    EXPECT_EQ(f.ticks(), (QList<bool>{true, true, true}));
    EXPECT_EQ(f.accessPage()->confirmRow()->selectedText(), QStringLiteral("3 Templates selected"));
    EXPECT_FALSE(f.confirmEnabled());

    // A tap on the card body and one on the checkbox.
    QTest::mouseClick(f.cards()[1], Qt::LeftButton, {}, QPoint(f.cards()[1]->width() / 2, 70));
    QTest::mouseClick(f.cards()[0]->checkBox()->box(), Qt::LeftButton);
    EXPECT_EQ(f.ticks(), (QList<bool>{false, false, true}));
    EXPECT_EQ(f.accessPage()->confirmRow()->selectedText(), QStringLiteral("1 Template selected"));
    EXPECT_TRUE(f.confirmEnabled());

    EXPECT_EQ(f.accessPage()->previewPane(), nullptr);
    f.cards()[2]->previewButton()->button()->click();
    ASSERT_NE(f.accessPage()->previewPane(), nullptr);
    EXPECT_EQ(f.accessPage()->previewPane()->templateId(), QStringLiteral("t3"));
    EXPECT_EQ(f.ticks(), (QList<bool>{false, false, true})) << "previewing keeps the ticks";

    f.accessPage()->confirmRow()->confirmButton()->click();
    // The click has already started the save, so its POST is there to be answered. The wait for
    // the toast then gives the page time to handle the result.
    f.answer(clientPath("a1"), 200, clientReply("a1", "selected", {"t3"}), "POST");
    ASSERT_TRUE(spinUntil([&] { return f.toasts.shown.size() == 1; }));
    EXPECT_EQ(f.toasts.texts(), QStringList{QStringLiteral("Client templates saved")});
    EXPECT_FALSE(f.confirmEnabled()) << "saved: no change left";

    // The preview pane is still open, yet one press on a wide window leaves the client, as the
    // preview sits beside the cards there.
    f.accessPage()->header()->backButton()->click();
    EXPECT_FALSE(f.state().openedClient.has_value());
    EXPECT_NE(f.page->list(), nullptr);
}

TEST(ClientTemplateAccessPage, AFailedLoadShowsTheErrorAndAFailedSaveAToast) {
    AccessPage f(1400);
    f.answer(clientPath("a1"), 404, QJsonObject{{"message", "Client not found"}});
    f.answer(kTemplateList, 200, templatesReply({"t1"}));
    ASSERT_TRUE(spinUntil([&] { return !f.accessState().isLoading; }));
    ClientTemplateAccessPage* shown = f.accessPage();
    EXPECT_NE(qobject_cast<ListErrorView*>(shown->cards()->content()), nullptr);
    EXPECT_EQ(shown->heading()->countText(), QString());
    EXPECT_FALSE(f.confirmEnabled());

    // The retry sends its two requests as soon as it is called. The task is only kept in a local,
    // and load() below answers the requests and waits for the state to settle.
    QCoro::Task<void> retrying = f.accessNotifier().load();
    f.load("all", {}, {"t1", "t2"});
    // The cards are indexed right after this, so a wrong count has to end the test.
    ASSERT_EQ(f.cards().size(), 2);
    QTest::mouseClick(f.cards()[0]->checkBox()->box(), Qt::LeftButton);
    f.accessPage()->confirmRow()->confirmButton()->click();
    f.answer(clientPath("a1"), 422, QJsonObject{{"message", "Access is locked"}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return !f.toasts.shown.empty(); }));
    EXPECT_EQ(f.toasts.texts(), QStringList{QStringLiteral("Access is locked")});
    // The page consumed the error when it showed the toast, so a later state change cannot show it
    // again.
    EXPECT_FALSE(f.accessState().saveError.has_value()) << "told once";
    EXPECT_TRUE(f.confirmEnabled());
    EXPECT_EQ(f.ticks(), (QList<bool>{false, true}));
}

TEST(ClientTemplateAccessPage, NarrowWindowShowsThePreviewInPlaceOfTheListAndBackKeepsTicks) {
    AccessPage f(600);
    ASSERT_NE(f.accessPage(), nullptr);
    EXPECT_FALSE(f.accessPage()->isDesktopLayout());
    // The baseline is t2 alone. Ticking t1 below makes a change that has to survive opening and
    // closing the preview.
    f.load("selected", {"t2"}, {"t1", "t2"});
    EXPECT_EQ(f.ticks(), (QList<bool>{false, true}));
    QTest::mouseClick(f.cards()[0]->checkBox()->box(), Qt::LeftButton);

    f.cards()[0]->previewButton()->button()->click();
    f.settle();
    EXPECT_EQ(f.accessPage()->header()->title(), QStringLiteral("Template Preview"));
    EXPECT_TRUE(f.cards().isEmpty()) << "the preview replaces the list";
    // On a narrow window the first press only closes the preview. The list returns with the tick
    // on t1, so confirming is still possible.
    f.accessPage()->header()->backButton()->click();
    f.settle();
    EXPECT_EQ(f.accessPage()->header()->title(), QStringLiteral("Accepted Invitation Client"));
    EXPECT_EQ(f.ticks(), (QList<bool>{true, true}));
    EXPECT_TRUE(f.confirmEnabled());
}

TEST(ClientTemplateAccessPage, TheClientPaneShowsTheAcceptanceOnlyWhenKnown) {
    ClientInvitation client;
    client.name = QStringLiteral("Shan Hills Tea");
    client.email = QStringLiteral("hello@shan.example");
    ClientAccessClientPane without(client);
    // Without an acceptance time the email is the only row; no empty or placeholder line is added
    // for the date.
    ASSERT_EQ(without.infoRows().size(), 1);
    EXPECT_EQ(without.infoRows()[0]->text(), client.email);
    client.approvedAt = QDateTime(QDate(2026, 11, 2), QTime(3, 15), QTimeZone::utc());
    ClientAccessClientPane with(client);
    ASSERT_EQ(with.infoRows().size(), 2);
    // Only the beginning is compared, so whatever follows the date is left open.
    EXPECT_TRUE(with.infoRows()[1]->text().startsWith(QStringLiteral("Accepted on 02 Nov 2026")));

    TicketTemplate undated;
    undated.id = QStringLiteral("t9");
    undated.name = QStringLiteral("Undated");
    // The card is built on its own with two empty callbacks, because only its static content is
    // checked. A template without a creation time has no date label, so the accessor gives null.
    ClientTemplateOptionCard card(
        undated, false, [] {}, [] {});
    EXPECT_EQ(card.createdAt(), nullptr) << "the kind chip alone";
    EXPECT_EQ(card.previewButton()->button()->toolTip(), QStringLiteral("Preview"));
}

} // namespace
