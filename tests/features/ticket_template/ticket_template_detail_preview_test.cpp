/*
 * Runs the ticket template views and pages over a fake HTTP backend and checks the texts, widget
 * counts, requests and routes that result. PreviewSection joins the real repository and remote
 * datasource to that backend, fixes the user's permissions and hosts the widget under test in a
 * Navigator. A test that loads data registers its replies, passes a widget to show(), and waits
 * with spinUntil before it reads the child widgets. The notifier behind list() holds the route and
 * filters the pages share, so tests also steer the pages through it. The toast hooks and navigator
 * key are global, so sections must not overlap.
 */
#include "api_harness.h"

#include "recording_toasts.h"
#include "ticket_template_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/decor/row_action_disc.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "core/session/app_keys.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/models/ticket_template_models.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/template_preview.h"
#include "features/ticket_template/presentation/offered/ticket_template_mobile_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_page.h"
#include "features/ticket_template/presentation/pages/ticket_template_detail_page.h"
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"
#include "features/ticket_template/presentation/widgets/template_detail_view.h"
#include "features/ticket_template/presentation/widgets/template_preview_parts.h"
#include "features/ticket_template/presentation/widgets/ticket_template_card.h"
#include "features/ticket_template/presentation/widgets/ticket_template_notice_banner.h"
#include "features/ticket_template/presentation/widgets/ticket_template_row_actions.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Every text a person reads under `root`, labels whole (an elided one by its full text).
QStringList previewTextsUnder(const QWidget* root) {
    // Searches the whole subtree without asking whether a widget is visible, so a text counts as
    // absent only if it was never built. Labels come first and banners after them, which means the
    // result is not in reading order.
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (const auto* elided = qobject_cast<const ElidedLabel*>(label)) {
            out << elided->fullText();
        } else {
            out << label->text();
        }
    }
    for (const TicketTemplateNoticeBanner* banner :
         root->findChildren<TicketTemplateNoticeBanner*>()) {
        out << banner->text();
    }
    return out;
}

// A part is found when a single text contains it, with case respected. Words that are spread over
// two labels are not joined, so each part has to come from one label or banner.
bool previewTextHas(const QStringList& texts, const QString& part) {
    for (const QString& text : texts) {
        if (text.contains(part)) {
            return true;
        }
    }
    return false;
}

// Takes the "data" object out of a reply fixture and parses it directly, with no request involved.
// serveDetail() sends the same kind of file whole, for tests that go through the backend.
TicketTemplateDetail previewDetailOf(const QString& fixture) {
    return TicketTemplateDetailModel::fromJson(
        templateFixture(fixture).toObject().value("data").toObject());
}

// The section's providers over the fake backend, in a navigator window that shows dialogs
// and sheets.
struct PreviewSection {
    // By default a user who may manage templates, in a wide window. Tests of the narrow layout
    // pass 600, and tests of a plain viewer pass an empty set.
    explicit PreviewSection(QSet<QString> permissions = {"manage_work_request_template"},
                            int width = 1280)
        : container({ticketTemplateRepositoryProvider.overrideWithValue(
                         std::make_shared<TicketTemplateRepositoryImpl>(
                             std::make_shared<TicketTemplateRemoteDatasource>(*h.service))),
                     currentPermissionsProvider.overrideWithValue(std::move(permissions))},
                    &h.time) {
        // Both hooks are global pointers to members of this object, which is why the destructor
        // has to clear them.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // The counter is shared by all sections in the process, so each one starts a minute after
        // the one before: 09:01, then 09:02, and so on. AppToast, which is global, reads this
        // clock and so never sees the same starting time twice.
        static int minutes = 0;
        h.time.setNow(
            QDateTime(QDate(2026, 6, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        // Without transitions a page, dialog or sheet is in place at once, and clicks are not
        // aimed at something still moving.
        Navigator::setAnimationsEnabled(false);
        navigator.resize(width, 800);
        navigatorKey.attach(&navigator);
    }
    // The body of a destructor runs before the members are destroyed, so the global hooks are
    // cleared while toasts, the clock and the navigator still exist.
    ~PreviewSection() {
        navigatorKey.attach(nullptr);
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // One round of events handles the work already queued, such as the first layout. A backend
    // reply may need longer, so tests that load data wait for it themselves.
    void show(QWidget* home) {
        navigator.setHome(home);
        navigator.show();
        QApplication::processEvents();
    }
    // Serves the rows as the list reply. The same path also receives the POST that saves a
    // template, so tests that count requests after a save have to filter by method.
    void serveList(const QJsonArray& rows) {
        h.backend.onJson("GET", "/work-request-templates", 200, QJsonObject{{"data", rows}});
    }
    void serveDetail(const QString& id, const QString& fixture) {
        h.backend.onJson("GET", "/work-request-templates/" + id, 200, templateFixture(fixture));
    }
    // Reads from the same container the pages were given, so a change made here is seen by the
    // page on screen, and the other way round.
    TicketTemplateNotifier& list() { return container.read(ticketTemplateNotifierProvider); }
    // Waits for a T that is visible, as a dialog or sheet can exist before it is shown. If none
    // ever appears the result is null, so callers assert on it before use.
    template <class T> T* waitFor() {
        T* found = nullptr;
        spinUntil([&] {
            found = navigator.findChild<T*>();
            return found != nullptr && found->isVisible();
        });
        return found;
    }

    // The order of the members matters. The container uses this clock and service, so h comes
    // first; the navigator comes last, so it is destroyed first and its widgets go while the
    // container is still there.
    ApiHarness h;
    ProviderContainer container;
    RecordingToasts toasts;
    Navigator navigator;
};

// The name is derived from the id, so "t1" is called "Template t1". The archive test also sends
// such a row back as the answer to its POST.
QJsonObject previewListRow(const QString& id, bool system = false) {
    return QJsonObject{{"id", id},
                       {"name", "Template " + id},
                       {"kind", "internal"},
                       {"is_system", system},
                       {"created_at", "2026-03-01T10:00:00Z"}};
}

// Keeps the order of the actions, so the expected lists also fix the order of the buttons.
QStringList rowActionTooltips(const QList<TicketTemplateRowAction>& actions) {
    QStringList out;
    for (const TicketTemplateRowAction& action : actions) {
        out << action.tooltip;
    }
    return out;
}

// QTest sends a click to exactly the widget it is given, while a real press lands on the innermost
// child under the pointer. This looks up that child and converts the point to its coordinates, so
// a child covering the centre takes part in the click. With no child there, the widget itself is
// clicked.
void previewTap(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QWidget* under = widget->childAt(centre);
    QWidget* target = under ? under : widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

} // namespace

TEST(TemplateDetailViewTest, StepsShowTheirApproversBannersReasonsAndAssignees) {
    PreviewSection s;
    struct Case {
        const char* fixture;
        bool requestCard;
        int fieldCards;
        QStringList present;
        QStringList absent;
    };
    // In the request form "8 Approvers" and "+2" belong together: six discs are drawn and 8 - 6 =
    // 2 are left to count. The support template must show who is assigned, but no approve reasons,
    // so those headings are listed as absent.
    const QList<Case> cases = {
        {"preview_request_form.json",
         true,
         3,
         {"8 Approvers", "1 Approvers", "+2", "Approval Steps", "External client access",
          "A purchase request at Stage 1", "A purchase request at Stage 2", "Reject Reason"},
         {"Task Assign"}},
        {"preview_support.json",
         true,
         1,
         {"1 Approvers", "Acceptable Persons", "Task Assign", "Internal access only"},
         {"Reasons", "Hidden on support", "Approve Reason"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto* view = new TemplateDetailView(s.container, previewDetailOf(c.fixture));
        s.show(view);
        const QStringList texts = previewTextsUnder(view);
        EXPECT_EQ(view->findChild<QWidget*>("templateDetailRequestCard") != nullptr, c.requestCard);
        // A panel can hold several cards, so the cards are added up over all panels of the request
        // card instead of counting the panels.
        int cards = 0;
        for (const auto* panel : view->findChild<QWidget*>("templateDetailRequestCard")
                                     ->findChildren<TemplatePreviewFieldPanel*>()) {
            cards += panel->cardCount();
        }
        EXPECT_EQ(cards, c.fieldCards) << "every field its own card";
        for (const QString& part : c.present) {
            EXPECT_TRUE(previewTextHas(texts, part)) << part.toStdString();
        }
        for (const QString& part : c.absent) {
            EXPECT_FALSE(previewTextHas(texts, part)) << part.toStdString();
        }
    }
}

// Looks at the same request form step by step, to tell that a disc, banner or reason column
// belongs to the right step and not merely appears somewhere in the view.
TEST(TemplateDetailViewTest, StacksDrawSixDiscsAndColumnsOnlyTheirReasons) {
    PreviewSection s;
    auto* view = new TemplateDetailView(s.container, previewDetailOf("preview_request_form.json"));
    s.show(view);
    const QList<QWidget*> steps = view->findChildren<QWidget*>("templateDetailStep");
    // The checks below index up to step 3, so a different number of steps has to stop the test
    // here.
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps.at(0)->findChildren<TemplateDetailAvatarDisc*>().size(), 6);
    // A position-only step counts its approver but draws no disc.
    EXPECT_TRUE(steps.at(3)->findChildren<TemplateDetailAvatarDisc*>().isEmpty());
    // The expense step in second place has a banner; none stands before the first.
    EXPECT_TRUE(steps.at(0)->findChildren<TicketTemplateNoticeBanner*>().isEmpty());
    EXPECT_EQ(steps.at(1)->findChildren<TicketTemplateNoticeBanner*>().size(), 1);
    const QList<ReasonListEditor*> last = steps.at(3)->findChildren<ReasonListEditor*>();
    ASSERT_EQ(last.size(), 1) << "a reject-only step has one column";
    EXPECT_EQ(last.first()->composeField(), nullptr) << "read only";
    const QList<ReasonListEditor*> first = steps.at(0)->findChildren<ReasonListEditor*>();
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(first.first()->rowCount(), 1);
    // The note marks this as the approve column, because a reject column never shows one. It also
    // depends on the reason carrying the purchase flag.
    ASSERT_NE(first.first()->row(0)->purchaseNote(), nullptr);
    EXPECT_EQ(first.first()->row(0)->purchaseNote()->text(),
              "Submit a Purchase Request for this reason.");
}

// The initial skips leading spaces and is set in upper case, so "  aye aye" gives "A". Without a
// name there is no letter to take, and the initial stays empty.
TEST(TemplateDetailViewTest, ADiscWithoutALoadablePhotoShowsTheInitial) {
    PreviewSection s;
    TemplateDetailAvatarDisc named(s.container, "photos/broken.png", "  aye aye");
    EXPECT_FALSE(named.showsPhoto());
    EXPECT_EQ(named.initial(), "A");
    TemplateDetailAvatarDisc nobody(s.container, QString(), QString());
    EXPECT_EQ(nobody.initial(), QString());
}

// The preview is fed by two requests, one for the template and one for the people who would act on
// it. The amounts, reasons and fields are checked only after both have been shown.
TEST(TemplatePreviewTest, ARequestFormShowsItsFieldsReasonsTiersAndCandidates) {
    PreviewSection s;
    s.serveDetail("tpl-p1", "preview_request_form.json");
    s.h.backend.onJson("GET", "/work-request-templates/tpl-p1/actor-preview", 200,
                       templateFixture("preview_request_form_actors.json"));
    auto* body = new TemplatePreviewBody(s.container, "tpl-p1", true);
    s.show(body);
    // The content can be there before the people are, so waiting for it alone would be too early.
    // The conditions run from left to right, which guards against null content and against calling
    // first() on an empty list.
    ASSERT_TRUE(spinUntil([&] {
        return body->content() &&
               !body->content()->findChildren<TemplatePreviewAvatarStrip*>().isEmpty() &&
               body->content()->findChildren<TemplatePreviewAvatarStrip*>().first()->discCount() >
                   0;
    }));
    QWidget* content = body->content();
    const QStringList texts = previewTextsUnder(content);
    for (const QString& part :
         {"Approve Reason", "Agreed", "Reject Reason", "10 Persons", "1,500,000 Ks", "500,000 Ks",
          "0 Ks", "No expense approver configured", "Start date", "Select Option", "Mandalay"}) {
        EXPECT_TRUE(previewTextHas(texts, part)) << part.toStdString();
    }
    EXPECT_FALSE(previewTextHas(texts, "Return date")) << "a run of text fields is one box";
    const TemplatePreviewAvatarStrip* first =
        content->findChildren<TemplatePreviewAvatarStrip*>().first();
    // The strip draws eight discs before it starts counting: "10 Persons" gives 8 discs and "+2".
    // The detail view has a different limit and stops at six.
    EXPECT_EQ(first->discCount(), 8);
    EXPECT_EQ(first->overflowText(), "+2");
    EXPECT_EQ(content->findChildren<QWidget*>("templatePreviewStep").size(), 4);
}

// With the actor request failing, the template itself must still be shown, and its count reads "0
// Persons" instead of the preview being replaced by an error.
TEST(TemplatePreviewTest, ASupportTemplateShowsOneBoxAndItsAssignees) {
    PreviewSection s;
    s.serveDetail("tpl-s1", "preview_support.json");
    // A failing actor preview leaves every list empty.
    s.h.backend.onJson("GET", "/work-request-templates/tpl-s1/actor-preview", 500, QJsonObject{});
    auto* body = new TemplatePreviewBody(s.container, "tpl-s1", false);
    s.show(body);
    // This only proves that the actor request was made. The failed reply changes nothing on screen
    // that could be waited for.
    ASSERT_TRUE(spinUntil([&] {
        return body->content() != nullptr &&
               !s.h.backend.requestsTo("/work-request-templates/tpl-s1/actor-preview").isEmpty();
    }));
    // A condition that is never true simply runs the event loop until the limit of 50 is used up,
    // which gives the failed reply time to be handled before the texts are read.
    spinUntil([] { return false; }, 50);
    const QStringList texts = previewTextsUnder(body->content());
    EXPECT_TRUE(body->content()->findChildren<QWidget*>("templatePreviewStep").isEmpty());
    for (const QString& part : {"Acceptable Persons", "0 Persons", "Assignee By", "All"}) {
        EXPECT_TRUE(previewTextHas(texts, part)) << part.toStdString();
    }
    EXPECT_FALSE(previewTextHas(texts, "Never shown")) << "no reasons block on support";
    EXPECT_EQ(body->canvas(), nullptr) << "compact: laid out at its own width";
}

// The picture is laid out once at a fixed width and then scaled when painted. It runs without a
// width, which means the desktop layout width, and with an own width of 572.
TEST(TemplatePreviewTest, TheScaledPictureKeepsItsLayoutWhenTheColumnNarrows) {
    for (const std::optional<int> width : {std::optional<int>(), std::optional<int>(572)}) {
        SCOPED_TRACE(width ? *width : 1040);
        PreviewSection s;
        s.serveDetail("tpl-p1", "preview_request_form.json");
        s.h.backend.onJson("GET", "/work-request-templates/tpl-p1/actor-preview", 200,
                           templateFixture("preview_request_form_actors.json"));
        // The flag is true only when no width is given. Either one leads to a canvas; the support
        // test above passes neither and gets none.
        auto* body = new TemplatePreviewBody(s.container, "tpl-p1", !width, width);
        s.show(body);
        ASSERT_TRUE(spinUntil([&] {
            return body->canvas() && body->canvas()->content() &&
                   !s.h.backend.requestsTo("/work-request-templates/tpl-p1/actor-preview")
                        .isEmpty();
        }));
        // Lets the actor reply be drawn before the renders are counted. A render caused by late
        // data would otherwise look as if the resize had caused it.
        spinUntil([] { return false; }, 50);
        TemplatePreviewCanvas* canvas = body->canvas();
        const int laidOut = width.value_or(TemplatePreviewBody::kDesktopLayoutWidth);
        EXPECT_EQ(canvas->content()->width(), laidOut);
        const int renders = canvas->renderCount();
        const int tall = canvas->heightForWidth(laidOut);
        // The window goes from 1280 to 400, narrower than either layout width, so the canvas has
        // to scale down.
        s.navigator.resize(400, 800);
        QApplication::processEvents();
        EXPECT_EQ(canvas->content()->width(), laidOut) << "the layout stays";
        EXPECT_EQ(canvas->renderCount(), renders) << "a resize only repaints";
        // Half the width needs half the height, rounded up: a height of 901 gives 902 / 2 = 451,
        // and 900 gives 450. Both layout widths are even, so halving them loses nothing.
        EXPECT_EQ(canvas->heightForWidth(laidOut / 2), (tall + 1) / 2);
    }
}

// "View Detail" is offered in every case. The permission adds the other actions, a system template
// cannot be archived, and on the archived tab "Restore" takes the place of "Archive".
TEST(TicketTemplateRowActionsTest, PermissionSystemTemplatesAndTheArchivedTabChooseTheActions) {
    struct Case {
        const char* name;
        QSet<QString> permissions;
        bool system;
        TicketTemplateTab tab;
        QStringList tooltips;
    };
    const QList<Case> cases = {
        {"without the permission", {}, false, TicketTemplateTab::all, {"View Detail"}},
        {"a manager",
         {"manage_work_request_template"},
         false,
         TicketTemplateTab::all,
         {"View Detail", "Duplicate", "Archive"}},
        {"a system template",
         {"manage_work_request_template"},
         true,
         TicketTemplateTab::all,
         {"View Detail", "Duplicate"}},
        {"the archived tab",
         {"manage_work_request_template"},
         false,
         TicketTemplateTab::archived,
         {"View Detail", "Duplicate", "Restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewSection s(c.permissions);
        // The tab is not passed to of(); it is read from the shared list state, so it has to be
        // selected before the actions are built.
        s.list().selectTab(c.tab);
        TicketTemplate row;
        row.id = "t1";
        row.systemTemplate = c.system;
        QWidget context;
        // The two callbacks are empty because the test only looks at which actions are offered and
        // runs none of them.
        EXPECT_EQ(rowActionTooltips(ticket_template_row_actions::of(
                      s.container, &context, row, [] {}, [] {})),
                  c.tooltips);
    }
    TicketTemplate system;
    system.systemTemplate = true;
    EXPECT_EQ(system.localizedKindLabel(AppLocalizations::orEnglish(nullptr)), "Default");
}

TEST(TicketTemplateRowActionsTest, ACancelledArchiveSendsNothingAndABusyDiscIgnoresTaps) {
    PreviewSection s({"manage_work_request_template"}, 600);
    s.serveList(QJsonArray{previewListRow("t1"), previewListRow("t2")});
    // The archive request is left unanswered until the end of the test, which keeps the disc busy
    // long enough to tap it again.
    FakeHttpResponder* archiving = nullptr;
    s.h.backend.onDeferred(
        "POST", "/work-request-templates/t1/archive",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { archiving = responder; });
    auto* page = new TicketTemplatePage(s.container);
    s.show(page);
    // The page swaps its content while loading, so the body is looked up afresh on each pass. At
    // this width the rows are shown as cards.
    ASSERT_TRUE(spinUntil([&] {
        auto* body = qobject_cast<TicketTemplateListBody*>(page->content());
        return body && body->cards().size() == 2;
    }));
    auto* body = qobject_cast<TicketTemplateListBody*>(page->content());
    auto* card = qobject_cast<TicketTemplateCard*>(body->cards().first());
    ASSERT_NE(card, nullptr);
    // Archive comes last in the row; the tooltip check below stops the test if that order ever
    // changes.
    RowActionDisc* archive = card->actions()->discs().last();
    ASSERT_EQ(archive->toolTip(), "Archive");

    previewTap(archive);
    CommonConfirmDialog* dialog = s.waitFor<CommonConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageLabel()->text(),
              "Archive this template? It moves to the Archived tab. Tickets already raised from "
              "it keep running.");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // The dialog has to be gone before the next tap, otherwise the second waitFor() could pick up
    // the old one.
    spinUntil([&] { return s.navigator.findChild<CommonConfirmDialog*>() == nullptr; });
    EXPECT_TRUE(s.h.backend.requestsTo("/work-request-templates/t1/archive").isEmpty());

    previewTap(archive);
    dialog = s.waitFor<CommonConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return archiving != nullptr; }));
    // Holding the responder proves that the POST was sent; the disc showing its loading state is a
    // separate step and is waited for on its own.
    ASSERT_TRUE(spinUntil([&] { return archive->isLoading(); }));
    EXPECT_FALSE(archive->isActive());
    previewTap(archive);
    // Proving that nothing happens needs some time to pass. A dialog or a change of route caused
    // by the tap would show up while the events run.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(s.navigator.findChild<CommonConfirmDialog*>(), nullptr) << "a busy disc is inert";
    EXPECT_EQ(s.list().state().route, TicketTemplateRoute::list) << "nor opens the card below";
    // Answering the held request ends the busy state. The success toast appears only now, after
    // the server has confirmed and not on pressing confirm.
    archiving->send(FakeHttpReply::json(200, QJsonObject{{"data", previewListRow("t1")}}));
    ASSERT_TRUE(spinUntil([&] { return !s.toasts.texts(ToastKind::success).isEmpty(); }))
        << s.toasts.texts().join("|").toStdString() << " busy="
        << s.container.read(ticketTemplateActionProvider).state().busyId.value_or("-").toStdString()
        << " ok=" << s.container.read(ticketTemplateActionProvider).state().succeeded;
}

// What is typed in the sheet goes to the shared state as a draft at once, but the list uses only
// the applied values. Closing with the cross must leave the applied query empty and cause no
// second request.
TEST(TicketTemplateFilterSheetTest, TheCrossClosesWithoutApplyingTheDrafts) {
    PreviewSection s;
    s.serveList(QJsonArray{previewListRow("t1")});
    auto* page = new TicketTemplatePage(s.container);
    s.show(page);
    // One list request is the starting point; the count is compared again after the sheet has
    // closed.
    ASSERT_TRUE(
        spinUntil([&] { return s.h.backend.requestsTo("/work-request-templates").size() == 1; }));
    showTicketTemplateFilterSideSheet(s.container, page);
    auto* sheet = s.waitFor<TicketTemplateFilterSheet>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->queryField()->findChild<QLineEdit*>(), "leave");
    EXPECT_EQ(s.list().state().draftQuery, "leave");
    previewTap(sheet->closeButton());
    ASSERT_TRUE(
        spinUntil([&] { return s.navigator.findChild<TicketTemplateFilterSheet*>() == nullptr; }));
    EXPECT_EQ(s.list().state().appliedQuery, QString());
    // Gives an unwanted fetch time to reach the backend, so that the count below would include it.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(s.h.backend.requestsTo("/work-request-templates").size(), 1) << "no new fetch";
    showTicketTemplateFilterSideSheet(s.container, page);
    sheet = s.waitFor<TicketTemplateFilterSheet>();
    ASSERT_NE(sheet, nullptr);
    // The draft "leave" was still typed into the state when the sheet closed. Opening it again has
    // to reset the draft to the applied value, which is empty.
    EXPECT_EQ(s.list().state().draftQuery, QString()) << "the sheet starts from what is applied";
}

TEST(TicketTemplateDetailPageTest, NoSelectionSaysSoAndADuplicateIsSavedAsANewTemplate) {
    {
        // The inner scope ends this section before the next one is made. Its destructor clears the
        // global toast hooks and the navigator key, and would otherwise cut off the second
        // section.
        PreviewSection s;
        auto* page = new TicketTemplateDetailPage(s.container, false);
        s.show(page);
        EXPECT_EQ(page->detailView(), nullptr);
        EXPECT_TRUE(previewTextHas(previewTextsUnder(page), "No data here"));
    }
    PreviewSection s;
    s.serveList(QJsonArray{previewListRow("t1")});
    s.serveDetail("tpl-s1", "preview_support.json");
    // Makes only the first save fail: the handler sees 1 > 0 and answers 422, then 0 > 0 is false
    // and the second POST gets 201.
    int refusals = 1;
    s.h.backend.on("POST", "/work-request-templates", [&](const FakeHttpRequest&) {
        if (refusals-- > 0) {
            return FakeHttpReply::json(
                422, QJsonObject{{"message", "work_request_template_step_actors_required"}});
        }
        return FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "copy-1"},
                                                                         {"name", "Copy"},
                                                                         {"kind", "internal"}}}});
    });
    // The route is set before the page is built, so its content is the detail page from the start.
    s.list().openDuplicate("tpl-s1");
    auto* page = new TicketTemplatePage(s.container);
    s.show(page);
    auto* detail = qobject_cast<TicketTemplateDetailPage*>(page->content());
    ASSERT_NE(detail, nullptr);
    // The button can be missing or disabled while the template loads. Once it can be pressed, the
    // fields are filled as well.
    ASSERT_TRUE(
        spinUntil([&] { return detail->saveButton() && detail->saveButton()->canPress(); }));
    auto* name = detail->findChild<CommonTextField*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "IT support");
    // Selects the loaded name so that typing replaces "IT support" instead of adding to it.
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), "Committee copy");
    previewTap(detail->saveButton());
    // The refusal is shown as an info toast. The form stays open with the typed name, so the same
    // page can be saved again without filling it in once more.
    ASSERT_TRUE(spinUntil([&] { return !s.toasts.texts(ToastKind::info).isEmpty(); }));
    EXPECT_EQ(s.list().state().route, TicketTemplateRoute::duplicate) << "a refusal stays";
    EXPECT_EQ(name->text(), "Committee copy");
    ASSERT_TRUE(spinUntil([&] { return detail->saveButton()->canPress(); }));
    previewTap(detail->saveButton());
    ASSERT_TRUE(spinUntil([&] { return s.list().state().route == TicketTemplateRoute::list; }));
    EXPECT_EQ(s.toasts.texts(ToastKind::success), QStringList{"Template saved"});
    // The list is fetched from the same path with GET, so only the POST requests are counted: the
    // refused one and the accepted one.
    const QList<FakeHttpRequest> posts = s.h.backend.requestsTo("/work-request-templates", "POST");
    ASSERT_EQ(posts.size(), 2);
    bool named = false;
    // The form is sent as multipart data. The last POST is the accepted one, and it has to carry
    // the name as edited, not the name of the template it was copied from.
    for (const FakeHttpPart& part : posts.last().multipartParts()) {
        named = named || (part.name == "name" && part.body == "Committee copy");
    }
    EXPECT_TRUE(named);
}

// The filter is there for everybody, while the create button depends on the permission. Both
// belong to the list and must disappear while a detail pane is open.
TEST(TicketTemplateMobilePageTest, TheListHasFilterAndCreateAndAPaneABackChevron) {
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "a manager" : "a viewer");
        PreviewSection s(manager ? QSet<QString>{"manage_work_request_template"} : QSet<QString>{},
                         600);
        s.serveList(QJsonArray{previewListRow("t1")});
        s.serveDetail("tpl-s1", "preview_support.json");
        auto* page = new TicketTemplateMobilePage(s.container, nullptr);
        s.show(page);
        EXPECT_EQ(page->appBar()->title(), "Tickets Template");
        EXPECT_NE(page->filterAction(), nullptr);
        EXPECT_EQ(page->createButton() != nullptr, manager);
        EXPECT_EQ(page->appBar()->leadingWidget()->objectName(), "appBarDrawerButton");

        // Opens the pane through the shared state, not by a tap. The app bar follows when the
        // pending events are processed.
        s.list().openDetail("tpl-s1");
        QApplication::processEvents();
        EXPECT_EQ(page->filterAction(), nullptr);
        EXPECT_EQ(page->createButton(), nullptr);
        // Fetched again because the pane uses a different leading widget: the drawer button has
        // given way to the back chevron.
        QWidget* back = page->appBar()->leadingWidget();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->objectName(), "ticketTemplateMobileBack");
        previewTap(back);
        // The route changes within the tap itself. The app bar catches up only after the events
        // below, and then the filter is back.
        EXPECT_EQ(s.list().state().route, TicketTemplateRoute::list);
        QApplication::processEvents();
        EXPECT_NE(page->filterAction(), nullptr);
    }
}
