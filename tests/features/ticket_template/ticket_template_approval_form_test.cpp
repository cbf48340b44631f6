#include "api_harness.h"

#include "fake_http_responder.h"

#include "recording_toasts.h"
#include "ticket_template_fixture.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "features/ticket_template/presentation/pages/ticket_template_form_page.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/approval_information_form.h"
#include "features/ticket_template/presentation/widgets/approval_step_card.h"
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_notice_banner.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_stepper.h"
#include "features/ticket_template/presentation/widgets/ticket_template_task_assign_block.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

void approvalTap(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QWidget* under = widget->childAt(centre);
    QWidget* target = under ? under : widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

// The editor over the fake backend on loopback, in a desktop-sized window.
struct ApprovalEditor {
    ApprovalEditor()
        : container({ticketTemplateRepositoryProvider.overrideWithValue(
                         std::make_shared<TicketTemplateRepositoryImpl>(
                             std::make_shared<TicketTemplateRemoteDatasource>(*h.service))),
                     currentPermissionsProvider.overrideWithValue(
                         QSet<QString>{"manage_work_request_template"})},
                    &h.time) {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        static int minutes = 0;
        h.time.setNow(
            QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        window.resize(1280, 900);
    }
    ~ApprovalEditor() {
        delete shown;
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    template <typename W> W* show(W* widget) {
        shown = widget;
        widget->setGeometry(window.rect());
        window.show();
        QApplication::processEvents();
        return widget;
    }
    TicketTemplateFormNotifier& form() {
        return container.read(ticketTemplateFormProvider(std::nullopt));
    }

    ApiHarness h;
    ProviderContainer container;
    RecordingToasts toasts;
    QWidget window;
    QWidget* shown = nullptr;
};

struct ApprovalCardLook {
    QString heading;
    bool removable = false;
    bool banner = false;
    bool picker = false;
    bool reasons = false;
    bool taskAssign = false;

    bool operator==(const ApprovalCardLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ApprovalCardLook& look) {
    return out << "{" << look.heading.toStdString() << " remove=" << look.removable
               << " banner=" << look.banner << " picker=" << look.picker
               << " reasons=" << look.reasons << " task=" << look.taskAssign << "}";
}

QList<ApprovalCardLook> approvalLooksOf(const ApprovalInformationForm* form) {
    QList<ApprovalCardLook> looks;
    for (const ApprovalStepCard* card : form->cards()) {
        looks.append({card->heading() ? card->heading()->text() : QString(),
                      card->removeButton() != nullptr, card->expenseBanner() != nullptr,
                      card->approverPicker() != nullptr, card->approveReasons() != nullptr,
                      card->taskAssign() != nullptr});
    }
    return looks;
}

} // namespace

TEST(ApprovalInformationFormTest, CardsHeadingsRemoveButtonsBannersAndPickersFollowKindAndSteps) {
    using Setup = std::function<void(TicketTemplateFormNotifier&)>;
    struct Case {
        const char* name;
        Setup setup;
        QList<ApprovalCardLook> cards;
        bool addButton;
        bool assigneeBlock;
    };
    const ApprovalCardLook first{"Step 1", false, false, true, true, true};
    const QList<Case> cases = {
        {"a new request form", [](TicketTemplateFormNotifier&) {}, {first}, true, false},
        {"a second step may go",
         [](TicketTemplateFormNotifier& f) { f.addApprovalStep(); },
         {first, {"Step 2", true, false, true, true, true}},
         true,
         false},
        {"a purchase reason adds the expense step",
         [](TicketTemplateFormNotifier& f) {
             f.setStepApproveReasons(f.state().approvalSteps.first().id, {reason("Buy", true)});
         },
         {first, {"Step 2", false, true, false, false, true}},
         true,
         false},
        {"a support ticket keeps one bare card",
         [](TicketTemplateFormNotifier& f) {
             f.addApprovalStep();
             f.setKind(TicketTemplateKind::supportTicket);
         },
         {{"", false, false, true, false, false}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApprovalEditor e;
        auto* form = e.show(new ApprovalInformationForm(e.container, std::nullopt, &e.window));
        c.setup(e.form());
        QApplication::processEvents();
        EXPECT_EQ(approvalLooksOf(form), c.cards);
        EXPECT_EQ(form->addStepButton() != nullptr, c.addButton);
        EXPECT_EQ(form->assigneeBlock() != nullptr, c.assigneeBlock);
        if (c.assigneeBlock) {
            EXPECT_EQ(form->cards().first()->approverLabel()->text(), "Acceptable Persons");
        }
        for (const ApprovalStepCard* card : form->cards()) {
            if (card->expenseBanner()) {
                EXPECT_EQ(card->expenseBanner()->text(),
                          "A purchase request at Stage 1 will be processed by the authorized "
                          "Expense Approver per the cost limit.");
            }
        }
    }
}

TEST(ApprovalInformationFormTest, ThePurchaseSwitchOfAReasonInsertsTheExpenseCard) {
    ApprovalEditor e;
    auto* form = e.show(new ApprovalInformationForm(e.container, std::nullopt, &e.window));
    ReasonListEditor* approve = form->cards().first()->approveReasons();
    QTest::keyClicks(approve->composeField()->lineEdit(), "Buy a laptop");
    approvalTap(approve->addButton());
    ASSERT_EQ(approve->rowCount(), 1);
    ASSERT_NE(approve->row(0)->purchaseSwitch(), nullptr);
    EXPECT_EQ(form->cards().size(), 1);
    approvalTap(approve->row(0)->purchaseSwitch()->track());
    QApplication::processEvents();
    ASSERT_EQ(form->cards().size(), 2);
    EXPECT_NE(form->cards().at(1)->expenseBanner(), nullptr);
    EXPECT_EQ(form->cards().at(0)->approveReasons(), approve) << "the first card stays";
    EXPECT_EQ(e.form().state().approvalSteps.size(), 2);
    EXPECT_TRUE(e.form().state().approvalSteps.at(1).expenseOrigin);
}

TEST(ApprovalInformationFormTest, AReasonKeepsItsTextWhenAnEarlierStepIsRemoved) {
    ApprovalEditor e;
    auto* form = e.show(new ApprovalInformationForm(e.container, std::nullopt, &e.window));
    approvalTap(form->addStepButton());
    approvalTap(form->addStepButton());
    QApplication::processEvents();
    ASSERT_EQ(form->cards().size(), 3);
    ApprovalStepCard* third = form->cards().at(2);
    QTest::keyClicks(third->rejectReasons()->composeField()->lineEdit(), "Over budget");
    approvalTap(third->rejectReasons()->addButton());
    ASSERT_EQ(third->rejectReasons()->rowCount(), 1);

    approvalTap(form->cards().at(1)->removeButton());
    QApplication::processEvents();
    ASSERT_EQ(form->cards().size(), 2);
    EXPECT_EQ(form->cards().at(1), third) << "the card follows its step";
    EXPECT_EQ(third->heading()->text(), "Step 2");
    EXPECT_EQ(third->rejectReasons()->row(0)->textField()->text(), "Over budget");
    EXPECT_EQ(e.form().state().approvalSteps.at(1).rejectReasons,
              (QList<TicketTemplateStepReason>{reason("Over budget")}));
}

TEST(ApprovalInformationFormTest, TaskAssignChoicesShowThePickerOfTheirAudience) {
    ApprovalEditor e;
    auto* form = e.show(new ApprovalInformationForm(e.container, std::nullopt, &e.window));
    TicketTemplateTaskAssignBlock* block = form->cards().first()->taskAssign();
    EXPECT_TRUE(block->assigneeRadios().isEmpty());
    approvalTap(block->assignSwitch()->track());
    QApplication::processEvents();
    ASSERT_EQ(block->assigneeRadios().size(), 4);
    EXPECT_EQ(block->targetPicker(), nullptr) << "All needs no targets";
    approvalTap(block->assigneeRadios().at(3));
    QApplication::processEvents();
    EXPECT_EQ(e.form().state().approvalSteps.first().taskAssignee,
              TicketTemplateAssignee::department);
    EXPECT_NE(block->targetPicker(), nullptr);
    approvalTap(block->assigneeRadios().at(0));
    QApplication::processEvents();
    EXPECT_EQ(block->targetPicker(), nullptr);
}

TEST(TicketTemplateFormPageTest, ANewPageStartsOnTheRequestStepWithItsBlocker) {
    ApprovalEditor e;
    auto* page = e.show(new TicketTemplateFormPage(e.container, &e.window));
    EXPECT_EQ(page->header()->title(), "Ticket Template Create");
    EXPECT_EQ(page->stepper()->rungLook(0), TicketTemplateStepper::RungLook::active);
    EXPECT_EQ(page->stepper()->rungLook(1), TicketTemplateStepper::RungLook::idle);
    EXPECT_EQ(page->backButton(), nullptr);
    ASSERT_NE(page->blockerLabel(), nullptr);
    EXPECT_EQ(page->blockerLabel()->text(), "Enter a template name");
    EXPECT_EQ(page->mainButton()->text(), "Next");
    EXPECT_FALSE(page->mainButton()->canPress());
}

TEST(TicketTemplateFormPageTest, TheBlockersLeadStepByStepToCreate) {
    ApprovalEditor e;
    auto* page = e.show(new TicketTemplateFormPage(e.container, &e.window));
    auto* name = page->section()->findChild<CommonTextField*>();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name->lineEdit(), "Laptop");
    EXPECT_EQ(page->blockerLabel(), nullptr);
    ASSERT_TRUE(page->mainButton()->canPress());
    approvalTap(page->mainButton());
    QApplication::processEvents();
    EXPECT_EQ(e.form().state().step, TicketTemplateFormStep::approval);
    EXPECT_EQ(page->stepper()->rungLook(0), TicketTemplateStepper::RungLook::done);
    EXPECT_TRUE(page->stepper()->connectorDone());
    EXPECT_NE(page->backButton(), nullptr);
    EXPECT_EQ(page->mainButton()->text(), "Create");
    ASSERT_NE(page->blockerLabel(), nullptr);
    EXPECT_EQ(page->blockerLabel()->text(), "Choose who approves this step — Step 1");
    EXPECT_FALSE(page->mainButton()->canPress());

    e.form().setStepApprovers(e.form().state().approvalSteps.first().id, {"u-1"});
    EXPECT_EQ(page->blockerLabel()->text(), "Add at least one approve reason — Step 1");
    e.form().setStepApproveReasons(e.form().state().approvalSteps.first().id, {reason("Ok")});
    EXPECT_EQ(page->blockerLabel()->text(), "Add at least one reject reason — Step 1");
    e.form().setStepRejectReasons(e.form().state().approvalSteps.first().id, {reason("No")});
    EXPECT_EQ(page->blockerLabel(), nullptr);
    EXPECT_TRUE(page->mainButton()->canPress());

    approvalTap(page->backButton());
    QApplication::processEvents();
    EXPECT_EQ(page->backButton(), nullptr);
    EXPECT_EQ(page->section()->findChild<CommonTextField*>()->text(), "Laptop")
        << "everything entered stays";
}

namespace {

// A form ready to be created: a name, one approver and one approve reason.
void fillSavableTemplate(TicketTemplateFormNotifier& form) {
    form.setName("Laptop");
    form.goNext();
    const QString step = form.state().approvalSteps.first().id;
    form.setStepApprovers(step, {"u-1"});
    form.setStepApproveReasons(step, {reason("Ok")});
    form.setStepRejectReasons(step, {reason("No")});
}

} // namespace

TEST(TicketTemplateFormPageTest, CreatePressedTwiceSendsOneRequestAndReturnsToTheList) {
    ApprovalEditor e;
    FakeHttpResponder* pending = nullptr;
    e.h.backend.onDeferred(
        "POST", "/work-request-templates",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    e.h.backend.onJson("GET", "/work-request-templates", 200, QJsonObject{{"data", QJsonArray{}}});
    e.container.read(ticketTemplateNotifierProvider).selectTab(TicketTemplateTab::archived);
    e.container.read(ticketTemplateNotifierProvider).openCreate();
    auto* page = e.show(new TicketTemplateFormPage(e.container, &e.window));
    fillSavableTemplate(e.form());
    QApplication::processEvents();
    ASSERT_TRUE(page->mainButton()->canPress());
    approvalTap(page->mainButton());
    approvalTap(page->mainButton());
    ASSERT_TRUE(spinUntil([&] { return pending != nullptr; }));
    EXPECT_TRUE(page->mainButton()->isLoading());
    approvalTap(page->mainButton());
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(e.h.backend.requestsTo("/work-request-templates", "POST").size(), 1);

    pending->send(FakeHttpReply::json(
        201, QJsonObject{{"data", QJsonObject{{"id", "new-1"},
                                              {"name", "Laptop"},
                                              {"kind", "internal"},
                                              {"is_external", false},
                                              {"created_at", "2026-05-01T09:00:00Z"}}}}));
    ASSERT_TRUE(spinUntil([&] {
        return e.container.read(ticketTemplateNotifierProvider).state().route ==
               TicketTemplateRoute::list;
    }));
    // Saved while the Archived tab was shown, the new template is shown on All.
    EXPECT_EQ(e.container.read(ticketTemplateNotifierProvider).state().tab, TicketTemplateTab::all);
    EXPECT_EQ(e.toasts.texts(ToastKind::success), QStringList{"Template saved"});
    EXPECT_EQ(e.h.backend.requestsTo("/work-request-templates", "POST").size(), 1);
}

TEST(TicketTemplateFormPageTest, ARefusalIsToastedOnceAndCreateStaysUsable) {
    ApprovalEditor e;
    e.h.backend.onJson("POST", "/work-request-templates", 422,
                       QJsonObject{{"message", "work_request_template_name_required"}});
    auto* page = e.show(new TicketTemplateFormPage(e.container, &e.window));
    fillSavableTemplate(e.form());
    QApplication::processEvents();
    approvalTap(page->mainButton());
    ASSERT_TRUE(spinUntil([&] { return !e.toasts.texts(ToastKind::info).isEmpty(); }));
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(e.toasts.texts(ToastKind::info), QStringList{"Enter a template name"});
    EXPECT_TRUE(e.toasts.texts(ToastKind::error).isEmpty());
    EXPECT_FALSE(e.form().state().error) << "cleared once shown";
    EXPECT_EQ(e.form().state().step, TicketTemplateFormStep::approval);
    EXPECT_TRUE(page->mainButton()->canPress());
}
