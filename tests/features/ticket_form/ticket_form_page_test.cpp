/*
 * Runs the ticket form against a fake backend: single pages, the whole flow from template picker
 * to created ticket, and form bodies on their own. PageHarness joins the canned replies, the
 * provider container and the navigator, so a request passes through the real repository and
 * datasource before it meets a canned answer. Loading and page changes are asynchronous, so the
 * tests wait with spinUntil and then assert the result. Form state lives in a notifier looked up
 * by form key, which lets a test fill in or read a form without going through its widgets. The
 * last test does without the backend and overrides the project list.
 */
#include "api_harness.h"
#include "upload_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_bodies.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_controls.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_pieces.h"
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_picker.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "shared/theme/app_theme.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page and the flow in a navigator, against the fake backend.
struct PageHarness {
    // Animations are switched off before the navigator is used, and the replies are in place
    // before a test can open a page that asks for them.
    PageHarness() {
        Navigator::setAnimationsEnabled(false);
        navigator.resize(1400, 900);
        navigator.setHome(new QWidget);
        navigator.show();
        const QJsonObject fields{
            {"data", QJsonObject{{"id", "tpl-1"},
                                 {"fields", QJsonArray{QJsonObject{{"id", "f1"},
                                                                   {"key", "f_1"},
                                                                   {"label", "Reason"},
                                                                   {"type", "text"}}}}}}};
        h.backend.onJson("GET", "/work-request-templates/{id}", 200, fields);
        // The two templates differ in layout: tpl-1 names none, tpl-2 names "default_2". The flow
        // test relies on this to see the layout change with the template.
        h.backend.onJson(
            "GET", "/work-request-templates", 200,
            QJsonObject{{"data", QJsonArray{row("tpl-1", "Leave request", {}),
                                            row("tpl-2", "Bug report", "default_2")}}});
        // Answered with an empty list, so the two rows above are the only templates on offer.
        h.backend.onJson("GET", "/work-request-templates/external", 200,
                         QJsonObject{{"data", QJsonArray{}}});
    }
    // A null layout leaves the key out of the object altogether instead of sending an empty value.
    // Passing {} for the pointer, as for tpl-1, means null.
    static QJsonObject row(const char* id, const char* name, const char* layout) {
        QJsonObject r{{"id", id}, {"name", name}, {"kind", "internal"}};
        if (layout) {
            r.insert("layout", layout);
        }
        return r;
    }
    // The newest one shown: a closed sheet may linger until its deferred deletion.
    template <class W> W* shown() const {
        W* found = nullptr;
        // The loop does not stop at the first match, so the last visible child wins. The result is
        // null when none is visible.
        for (W* w : navigator.findChildren<W*>()) {
            if (w->isVisibleTo(&navigator)) {
                found = w;
            }
        }
        return found;
    }
    // Picks a template in the open picker and presses its button.
    void pick(const QString& id) {
        // The condition never holds, so this runs the event loop up to the limit of 20. It gives a
        // picker from an earlier pick time to close before the search, which could otherwise find
        // the old one.
        spinUntil([] { return false; }, 20);
        spinUntil([&] { return shown<RequestTicketTemplatePicker>() != nullptr; });
        RequestTicketTemplatePicker* picker = shown<RequestTicketTemplatePicker>();
        // A failed ASSERT returns from this helper only, and the calling test goes on. It also
        // requires the function to return void.
        ASSERT_NE(picker, nullptr);
        // The selection is made in the notifier rather than by clicking a card, so the list must
        // have loaded first for the id to have a template behind it.
        spinUntil([&] { return container.read(requestTicketVisibleTemplatesProvider).hasValue(); });
        container.read(requestTicketPickerNotifierProvider).toggleSelected(id);
        picker->createButton()->click();
    }
    // Returns null when no page turns up before the wait ends, so callers check it. While one form
    // replaces another the old page may still be found, which is why callers then wait for a page
    // other than the first.
    RequestTicketFormPage* page() {
        spinUntil([&] { return shown<RequestTicketFormPage>() != nullptr; });
        return shown<RequestTicketFormPage>();
    }

    // The order of the members matters. The wiring and the container use parts of the API harness,
    // so it comes first; the navigator comes last and is destroyed first, taking its widgets down
    // while the container they use still exists.
    ApiHarness h;
    UploadWiring wiring{h.backend};
    // Only the service under the datasource is fake. The repository and datasource are the real
    // classes, so the canned JSON is parsed as in the app.
    ProviderContainer container{
        {requestTicketRepositoryProvider.overrideWithValue(
            std::make_shared<RequestTicketRepositoryImpl>(
                std::make_shared<RequestTicketRemoteDatasource>(*h.service)))},
        &h.time};
    Navigator navigator;
};

// Makes a template option by hand, for pages that are opened without the picker.
RequestTicketTemplateOption option(const QString& id, const QString& name,
                                   RequestTicketLayout layout) {
    RequestTicketTemplateOption o;
    o.id = id;
    o.name = name;
    o.kind = QStringLiteral("internal");
    o.layout = layout;
    return o;
}

} // namespace

TEST(RequestTicketFormPage, TitlesAndBodiesPerLayout) {
    PageHarness f;
    struct Case {
        RequestTicketLayout layout;
        const char* title;
        bool standardBody;
    };
    const Case cases[] = {{RequestTicketLayout::standard, "Leave request", true},
                          {RequestTicketLayout::default1, "Create Ticket", false},
                          {RequestTicketLayout::default2, "Create Ticket", false}};
    // Each page is created directly under the navigator, with no flow or route around it, and
    // deleted before the next. The template's name is the title only in the standard layout; both
    // default layouts say "Create Ticket" for the same template.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto* page =
            new RequestTicketFormPage(f.container, option("tpl-1", "Leave request", c.layout),
                                      std::nullopt, false, {}, &f.navigator);
        page->resize(1400, 900);
        // The body is not there right after construction; the arrival of the scroll area is taken
        // as the sign that it has been built.
        spinUntil([&] { return page->findChild<QScrollArea*>() != nullptr; });
        // Compares the full text, since the label may show a shortened one.
        EXPECT_EQ(page->topBar()->titleLabel()->fullText(), c.title);
        EXPECT_EQ(page->findChild<RequestTicketStandardBody*>() != nullptr, c.standardBody);
        EXPECT_EQ(page->findChild<RequestTicketDefaultLayoutBody*>() != nullptr, !c.standardBody);
        delete page;
    }

    // An edited ticket of a default-layout template: the standard body under its name, the
    // fields made after seeding with the seeded texts.
    WorkRequestDetail detail;
    detail.request.id = QStringLiteral("wr-5");
    detail.request.templateId = QStringLiteral("tpl-1");
    detail.request.templateName = QStringLiteral("Bug report");
    detail.request.title = QStringLiteral("Crash on start");
    detail.description = QStringLiteral("Every morning");
    auto* edit = RequestTicketFormPage::resubmit(f.container, detail, &f.navigator);
    EXPECT_EQ(edit->formKey().layout, RequestTicketLayout::standard);
    EXPECT_TRUE(edit->formKey().isResubmit);
    // Waits for the title field as well as the body, because the body can exist before its fields
    // do.
    spinUntil([&] {
        auto* body = edit->findChild<RequestTicketStandardBody*>();
        return body && body->titleField();
    });
    auto* body = edit->findChild<RequestTicketStandardBody*>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->titleField(), nullptr);
    EXPECT_EQ(body->titleField()->text(), "Crash on start");
    EXPECT_EQ(body->descriptionField()->text(), "Every morning");
    EXPECT_EQ(body->amountField(), nullptr);
    EXPECT_EQ(edit->findChild<RequestTicketFormAttachments*>(), nullptr)
        << "a resubmission shows no attachments";
    EXPECT_EQ(edit->findChild<RequestTicketSubmitButton*>()->button()->text(), "Resubmit");
    delete edit;
}

// Follows one flow through three template choices: tpl-2 opens the first form, tpl-2 again keeps
// that page, and tpl-1 replaces it with a second. The flow's task stays open through all of this
// and ends only when the second form is submitted, with the new ticket's id as its result.
TEST(RequestTicketFormPage, TheFlowRaisesAndLoopsOnAChangedTemplate) {
    PageHarness f;
    // The id in this reply, wr-9, is what the flow must return at the end.
    f.h.backend.onJson(
        "POST", "/work-requests", 201,
        QJsonObject{
            {"data", QJsonObject{{"id", "wr-9"}, {"tracking_code", "TC-9"}, {"title", "x"}}}});
    TaskResult<std::optional<QString>> flow(startRequestTicketFlow(&f.navigator, f.container));
    f.pick("tpl-2");
    RequestTicketFormPage* first = f.page();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->formKey().layout, RequestTicketLayout::default2);

    // The same template again changes nothing; an empty form changes without asking.
    TaskResult<void> same(first->changeTemplate());
    f.pick("tpl-2");
    spinUntil([&] { return same.isDone(); });
    EXPECT_TRUE(same.isDone());
    EXPECT_EQ(f.page(), first);
    TaskResult<void> other(first->changeTemplate());
    f.pick("tpl-1");
    // Waiting for just any page would succeed at once with the old one, so the condition asks for
    // a page that is not the first.
    spinUntil([&] { return f.page() && f.page() != first; });
    RequestTicketFormPage* second = f.page();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->formKey().templateId, "tpl-1");
    EXPECT_FALSE(flow.isDone());

    // The notifier is looked up with the second page's key. With the first page's key the texts
    // would go to a different form.
    RequestTicketFormNotifier& form =
        f.container.read(requestTicketFormNotifierProvider(second->formKey()));
    form.setTitle(QStringLiteral("Two days off"));
    form.setDescription(QStringLiteral("Monday and Tuesday"));
    // Whether the form can be submitted is derived from its state, so the click waits until that
    // has caught up with the two texts. The template's "Reason" field is left empty and does not
    // hold it back; the canned reply does not mark it as required.
    spinUntil([&] { return f.container.read(requestTicketCanSubmitProvider(second->formKey())); });
    RequestTicketSubmitButton* submit = second->findChild<RequestTicketSubmitButton*>();
    ASSERT_NE(submit, nullptr);
    EXPECT_EQ(submit->button()->text(), "Create Ticket Request");
    submit->button()->click();
    spinUntil([&] { return flow.isDone(); });
    ASSERT_TRUE(flow.isDone());
    EXPECT_EQ(flow.get(), QStringLiteral("wr-9"));
    // The revision stands at 1 after one created ticket, so changing the template twice before did
    // not raise it.
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
}

// Closing the replacement form must end the flow with an empty result. It must neither stay
// pending nor bring back the first form that was swapped out.
TEST(RequestTicketFormPage, LeavingTheSecondFormEndsTheFlowWithNone) {
    PageHarness f;
    TaskResult<std::optional<QString>> flow(startRequestTicketFlow(&f.navigator, f.container));
    f.pick("tpl-2");
    RequestTicketFormPage* first = f.page();
    ASSERT_NE(first, nullptr);
    TaskResult<void> other(first->changeTemplate());
    f.pick("tpl-1");
    spinUntil([&] { return f.page() && f.page() != first; });
    Route::closeRouteOf(f.page());
    spinUntil([&] { return flow.isDone(); });
    ASSERT_TRUE(flow.isDone());
    EXPECT_FALSE(flow.get().has_value());
}

// Checks that a select which depends on another stays disabled, with a text saying what to choose
// first, until that choice is made. The body is built without a page, straight from a form key.
TEST(RequestTicketFormWidgets, DependentSelectsAndTheAffectedAppChip) {
    PageHarness f;
    f.h.backend.onJson(
        "GET", "/work-requests/client-options", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "cl-1"}, {"name", "GL"}}}}});
    f.h.backend.onJson(
        "GET", "/work-requests/department-options", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "d-1"}, {"name", "IT"}}}}});
    const RequestTicketFormKey key{.layout = RequestTicketLayout::default1,
                                   .templateId = QStringLiteral("tpl-1")};
    // Held for the whole test, so the form state has a listener from before the body is built
    // until after it is deleted. The callback has nothing to do.
    const ProviderSubscription open =
        f.container.listen(requestTicketFormNotifierProvider(key), [] {});
    auto* body = new RequestTicketDefaultLayoutBody(
        f.container, key, "Client service", [] {}, &f.navigator);
    auto* user = body->findChild<CommonSelectDropdown*>("requestTicketOnBehalfOfField");
    auto* assignee = body->findChild<CommonSelectDropdown*>("requestTicketAssigneeField");
    ASSERT_NE(user, nullptr);
    ASSERT_NE(assignee, nullptr);
    EXPECT_FALSE(user->isEnabled());
    EXPECT_EQ(user->shownText(), "Select a client first");
    EXPECT_FALSE(assignee->isEnabled());
    EXPECT_EQ(assignee->shownText(), "Select a department first");
    // The assignee select must not fetch its options while no department is chosen.
    EXPECT_TRUE(f.h.backend.requestsTo("/work-requests/assignee-options").isEmpty());
    // The client is set in the notifier and the user select is checked with no wait in between, so
    // the body has to follow the state change synchronously.
    f.container.read(requestTicketFormNotifierProvider(key)).setClient("cl-1");
    EXPECT_TRUE(user->isEnabled());
    EXPECT_EQ(user->hint(), "Select client user (optional)");
    EXPECT_EQ(body->findChild<CommonSelectDropdown*>("requestTicketClientField")
                  ->trigger()
                  ->effectiveBorderColor(),
              QColor::fromRgba(0xFFCDD2FF))
        << "the light outline";
    // Deleted by hand while the subscription and the container are still there.
    delete body;
}

namespace {

// Supplies two projects without a request. The coroutine never suspends, and its order decides the
// chips: index 0 is p-1, index 1 is p-2.
class FixedProjects : public RequestTicketProjectsNotifier {
protected:
    QCoro::Task<QList<RequestTicketProject>> build(Ref&) override {
        co_return QList<RequestTicketProject>{{QStringLiteral("p-1"), QStringLiteral("Desktop")},
                                              {QStringLiteral("p-2"), QStringLiteral("Mobile")}};
    }
};

QList<request_ticket_form::AppChip*> chipsOf(QWidget* body) {
    QList<request_ticket_form::AppChip*> shown;
    for (auto* chip : body->findChildren<request_ticket_form::AppChip*>()) {
        // isHidden() is true only for a widget that is itself hidden, not for one whose parent is
        // not shown yet, so the result does not depend on the window being visible.
        if (!chip->isHidden()) {
            shown << chip;
        }
    }
    return shown;
}

} // namespace

// Taps the same chip twice: the first tap stores its project in the form state, the second clears
// it again. State and chip are compared after each tap, so the two cannot drift apart unnoticed.
TEST(RequestTicketFormWidgets, TheSelectedAffectedAppChipIsClearedByASecondTap) {
    VirtualTimeSource time;
    // The container keeps a pointer to the time source, which is therefore declared first. The
    // window comes after both, so its widgets are destroyed before the container.
    ProviderContainer container({requestTicketProjectsProvider.overrideWith(
                                    [] { return std::make_unique<FixedProjects>(); })},
                                &time);
    Navigator::setAnimationsEnabled(false);
    QWidget window;
    window.resize(1400, 900);
    const RequestTicketFormKey key{.layout = RequestTicketLayout::default2,
                                   .templateId = QStringLiteral("tpl-3")};
    const ProviderSubscription open =
        container.listen(requestTicketFormNotifierProvider(key), [] {});
    auto* body = new RequestTicketDefaultLayoutBody(
        container, key, "Bug report", [] {}, &window);
    window.show();
    spinUntil([&] { return chipsOf(body).size() == 2; });
    // Stops the test here if a chip is missing, as the taps below index the list without a check.
    ASSERT_EQ(chipsOf(body).size(), 2);
    const auto tap = [&](int index) {
        // Looked up afresh on each tap, because a changed selection may rebuild the chips and
        // leave an older pointer dangling.
        request_ticket_form::AppChip* chip = chipsOf(body)[index];
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        // Runs the event loop up to the limit of 20, so updates that follow the click are done
        // before the checks.
        spinUntil([] { return false; }, 20);
    };
    tap(1);
    EXPECT_EQ(container.read(requestTicketFormNotifierProvider(key)).state().projectId, "p-2");
    EXPECT_TRUE(chipsOf(body)[1]->isSelected());
    tap(1);
    // The project id is optional, and the second tap must leave it empty rather than move the
    // selection to the other project.
    EXPECT_FALSE(container.read(requestTicketFormNotifierProvider(key)).state().projectId);
    EXPECT_FALSE(chipsOf(body)[1]->isSelected());
}
