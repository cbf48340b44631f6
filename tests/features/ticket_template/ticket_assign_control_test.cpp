// The assign-control section: who may raise tickets from each template.
#include "api_harness.h"

#include "recording_toasts.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/no_data_widget.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/assign_control/assign_control_template_list.h"
#include "features/ticket_template/presentation/assign_control/template_for_form.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/ticket_assign_control_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "shared/toast/app_toast.h"
#include "silent_report_scope.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using AudienceKind = TicketTemplateAudience;

TicketTemplateAudienceRef audienceRef(AudienceKind kind, std::optional<QString> id = std::nullopt) {
    return {kind, std::move(id), std::nullopt};
}

TicketTemplateDetail assignDetailWith(QList<TicketTemplateAudienceRef> audiences) {
    TicketTemplateDetail detail;
    detail.id = QStringLiteral("t1");
    detail.audiences = std::move(audiences);
    return detail;
}

TicketTemplateAttribute previewField(TicketTemplateAttributeKind kind, const QString& label,
                                     QStringList entries = {}) {
    TicketTemplateAttribute attribute;
    attribute.id = label;
    attribute.kind = kind;
    attribute.label = label;
    attribute.entries = std::move(entries);
    return attribute;
}

} // namespace

TEST(TicketAssignControlFormStateTest, ReadFromTheTemplatesAudiences) {
    struct Case {
        const char* name;
        QList<TicketTemplateAudienceRef> audiences;
        AudienceTargets targets;
        QList<TicketTemplateAudienceRef> kept;
    };
    const QList<Case> cases{
        {"members around an external entry",
         {audienceRef(AudienceKind::members, "A"), audienceRef(AudienceKind::externalClient, "c1"),
          audienceRef(AudienceKind::members, "B")},
         {{AudienceKind::members, {"A", "B"}}},
         {audienceRef(AudienceKind::externalClient, "c1")}},
        {"no audiences", {}, {}, {}},
        {"a position without an id is kept",
         {audienceRef(AudienceKind::position)},
         {},
         {audienceRef(AudienceKind::position)}},
        {"kinds in the order first met, ids in the template's order",
         {audienceRef(AudienceKind::department, "d2"), audienceRef(AudienceKind::members, "u1"),
          audienceRef(AudienceKind::department, "d1")},
         {{AudienceKind::department, {"d2", "d1"}}, {AudienceKind::members, {"u1"}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = TicketAssignControlFormState::fromDetail(assignDetailWith(c.audiences));
        EXPECT_EQ(state.audienceTargets, c.targets);
        EXPECT_EQ(state.baseline, c.targets);
        EXPECT_EQ(state.keptAudiences, c.kept);
        EXPECT_FALSE(state.hasChanges());
    }
}

TEST(TicketAssignControlFormStateTest, ChangesAndWhatMayBeSaved) {
    struct Case {
        const char* name;
        AudienceTargets baseline;
        AudienceTargets targets;
        bool kept;
        bool hasChanges;
        bool canSave;
    };
    const QList<Case> cases{
        {"external only, untouched", {}, {}, true, false, true},
        {"a kind ticked without ids", {}, {{AudienceKind::position, {}}}, true, true, false},
        {"same ids reordered and repeated",
         {{AudienceKind::members, {"a", "b"}}},
         {{AudienceKind::members, {"b", "a", "a"}}},
         false,
         false,
         true},
        {"another id",
         {{AudienceKind::members, {"a"}}},
         {{AudienceKind::members, {"b"}}},
         false,
         true,
         true},
        {"every kind unticked, nothing kept",
         {{AudienceKind::members, {"a"}}},
         {},
         false,
         true,
         false},
        {"another kind with the same ids",
         {{AudienceKind::members, {"a"}}},
         {{AudienceKind::position, {"a"}}},
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TicketAssignControlFormState state;
        state.baseline = c.baseline;
        state.audienceTargets = c.targets;
        if (c.kept) {
            state.keptAudiences = {audienceRef(AudienceKind::externalClient, "c1")};
        }
        EXPECT_EQ(state.hasChanges(), c.hasChanges);
        EXPECT_EQ(state.canSave(), c.canSave);
    }
}

TEST(TicketAssignControlFormStateTest, ARunOfTextFieldsShowsAsItsFirstField) {
    using AK = TicketTemplateAttributeKind;
    const QList<TicketTemplateAttribute> cards = ticket_template_preview_rules::joinTextFieldCards(
        {previewField(AK::inputTextField, "First"), previewField(AK::inputTextField, "Second"),
         previewField(AK::dropdown, "Pick", {"x", "y"}), previewField(AK::inputTextField, "Last")});
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards.at(0).label, "First");
    EXPECT_EQ(cards.at(1).label, "Pick");
    EXPECT_EQ(cards.at(1).entries, (QStringList{"x", "y"}));
    EXPECT_EQ(cards.at(2).label, "Last");
}

namespace {

// No roster: the member picker has nobody to offer, which these tests do not need.
class EmptyAssignRoster : public CompanySelectMembersNotifier {
protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override { co_return QList<CompanyMember>{}; }
};

QJsonObject templateRow(const QString& id, const QString& name) {
    return QJsonObject{{"id", id}, {"name", name}, {"created_at", "2026-03-01T10:00:00Z"}};
}

QJsonObject audienceJson(const QString& type, const QString& id) {
    return QJsonObject{{"audience_type", type}, {"audience_id", id}};
}

// Not removed: no widget up to `top` was hidden on purpose (replaced content waits hidden for
// its deletion; new content may not be shown yet).
bool liveUnder(QWidget* widget, QWidget* top) {
    for (; widget && widget != top; widget = widget->parentWidget()) {
        if (widget->testAttribute(Qt::WA_WState_Hidden) &&
            widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
    }
    return true;
}

// The section over the fake backend on loopback, in a window of the given width.
struct AssignSection {
    explicit AssignSection(int width)
        : container(
              {ticketTemplateRepositoryProvider.overrideWithValue(
                   std::make_shared<TicketTemplateRepositoryImpl>(
                       std::make_shared<TicketTemplateRemoteDatasource>(*h.service))),
               companySelectMembersProvider.overrideWith(
                   [] { return std::make_unique<EmptyAssignRoster>(); }),
               rolePermissionRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<RolePermissionRemoteDatasource>(*h.service);
               }),
               organizationRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<OrganizationRemoteDatasource>(*h.service);
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &h.time) {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Toasts are held back as repeats across the process: each test starts later.
        static int minutes = 0;
        h.time.setNow(
            QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        h.backend.on("GET", "/work-request-templates", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
        h.backend.on("GET", "/work-request-templates/{id}", [this](const FakeHttpRequest& r) {
            QJsonObject detail = templateRow(r.param("id"), "Template " + r.param("id"));
            detail.insert("audiences", audiences.value(r.param("id")).toArray());
            return FakeHttpReply::json(200, QJsonObject{{"data", detail}});
        });
        h.backend.on("GET", "/work-request-templates/{id}/actor-preview",
                     [](const FakeHttpRequest&) {
                         return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}});
                     });
        h.backend.on(
            "POST", "/work-request-templates/{id}/audiences", [this](const FakeHttpRequest& r) {
                return FakeHttpReply::json(
                    saveStatus, saveStatus == 200
                                    ? QJsonObject{{"data", templateRow(r.param("id"), "x")}}
                                    : QJsonObject{{"message", "audiences_locked"}});
            });
        window.resize(width, 800);
        page = new TicketAssignControlPage(
            container, [this] { ++backs; }, &window);
        page->setGeometry(window.rect());
        window.show();
    }
    ~AssignSection() {
        delete page;
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    AssignControlTemplateList* list() const {
        const auto lists = page->findChildren<AssignControlTemplateList*>();
        for (AssignControlTemplateList* list : lists) {
            if (liveUnder(list, page)) {
                return list;
            }
        }
        return nullptr;
    }
    TemplateForForm* form() const {
        for (TemplateForForm* form : page->findChildren<TemplateForForm*>()) {
            if (liveUnder(form, page)) {
                return form;
            }
        }
        return nullptr;
    }
    CommonButton* confirm() const {
        for (TemplateForConfirmButton* button : page->findChildren<TemplateForConfirmButton*>()) {
            if (liveUnder(button, page)) {
                return button->button();
            }
        }
        return nullptr;
    }
    // Waits until the shown form has its rows.
    TemplateForForm* formReady() {
        EXPECT_TRUE(spinUntil([&] {
            TemplateForForm* shown = form();
            return shown && shown->checkBoxOf(AudienceKind::members) != nullptr;
        }));
        spinUntil([] { return false; }, 20);
        return form();
    }
    static void tap(QWidget* widget) {
        const QPoint centre = widget->rect().center();
        QWidget* under = widget->childAt(centre);
        QWidget* target = under ? under : widget;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
    }
    std::optional<QString> shownId() { return container.read(ticketAssignControlShownIdProvider); }

    ApiHarness h;
    ProviderContainer container;
    RecordingToasts toasts;
    QJsonArray rows{templateRow("t1", "Leave Request"), templateRow("t2", "Laptop Purchase"),
                    templateRow("t3", "Travel")};
    QJsonObject audiences{
        {"t1", QJsonArray{audienceJson("position", "p1"), audienceJson("everyone", "c1")}},
        {"t2", QJsonArray{audienceJson("department", "d1")}}};
    int saveStatus = 200;
    int backs = 0;
    QWidget window;
    TicketAssignControlPage* page = nullptr;
};

} // namespace

TEST(TicketAssignControlPageTest, OpensOnTheFirstTemplateAndMakesANewFormForAnother) {
    AssignSection s(1400);
    TemplateForForm* first = s.formReady();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s.shownId(), "t1");
    EXPECT_TRUE(s.form()->checkBoxOf(AudienceKind::position)->value());
    EXPECT_FALSE(s.form()->checkBoxOf(AudienceKind::members)->value());
    EXPECT_EQ(s.form()->checkBoxOf(AudienceKind::externalClient), nullptr)
        << "no external-client row";
    const QList<AssignControlTemplateCard*> cards = s.list()->cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards.at(0)->isSelected());

    // An unsaved tick on t1 does not follow to t2.
    AssignSection::tap(s.form()->checkBoxOf(AudienceKind::members));
    EXPECT_TRUE(s.form()->checkBoxOf(AudienceKind::members)->value());
    AssignSection::tap(s.list()->cards().at(1));
    ASSERT_TRUE(spinUntil([&] { return s.form() && s.form() != first; }));
    s.formReady();
    EXPECT_EQ(s.shownId(), "t2");
    EXPECT_TRUE(s.form()->checkBoxOf(AudienceKind::department)->value());
    EXPECT_FALSE(s.form()->checkBoxOf(AudienceKind::members)->value());
    EXPECT_TRUE(s.list()->cards().at(1)->isSelected());
    EXPECT_FALSE(s.list()->cards().at(0)->isSelected());

    ASSERT_NE(s.page->findChild<TicketTemplatePaneHeader*>(), nullptr);
    AssignSection::tap(s.page->findChild<TicketTemplatePaneHeader*>()->backButton());
    EXPECT_EQ(s.backs, 1);
}

TEST(TicketAssignControlPageTest, ConfirmFollowsTheFormAndSendsTheAudiencesOnce) {
    AssignSection s(1400);
    s.formReady();
    CommonButton* confirm = s.confirm();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isEnabled()) << "nothing changed yet";

    TicketAssignControlFormNotifier& form = s.container.read(ticketAssignControlFormProvider("t1"));
    AssignSection::tap(s.form()->checkBoxOf(AudienceKind::members));
    EXPECT_NE(s.form()->pickerOf(AudienceKind::members), nullptr);
    EXPECT_FALSE(confirm->isEnabled()) << "a ticked kind without anyone";
    form.setAudienceTargets(AudienceKind::members, {"u2", "u1"});
    EXPECT_TRUE(confirm->isEnabled());

    AssignSection::tap(confirm);
    ASSERT_TRUE(spinUntil([&] { return !s.toasts.texts(ToastKind::success).isEmpty(); }));
    EXPECT_EQ(s.toasts.texts(ToastKind::success), QStringList{"Template saved"});
    EXPECT_FALSE(confirm->isEnabled()) << "saved: no change left";

    const QList<FakeHttpRequest> saves =
        s.h.backend.requestsTo("/work-request-templates/t1/audiences");
    ASSERT_EQ(saves.size(), 1);
    QStringList sent;
    for (const FakeHttpPart& part : saves.first().multipartParts()) {
        sent << part.name + "=" + QString::fromUtf8(part.body);
    }
    EXPECT_EQ(sent, (QStringList{
                        "audiences[0][audience_type]=position", "audiences[0][audience_id]=p1",
                        "audiences[1][audience_type]=user", "audiences[1][audience_id]=u2",
                        "audiences[2][audience_type]=user", "audiences[2][audience_id]=u1",
                        "audiences[3][audience_type]=external", "audiences[3][audience_id]=c1"}));
}

TEST(TicketAssignControlPageTest, ARefusedSaveKeepsTheTicksAndIsToldOnce) {
    AssignSection s(1400);
    s.saveStatus = 422;
    s.formReady();
    TicketAssignControlFormNotifier& form = s.container.read(ticketAssignControlFormProvider("t1"));
    form.setAudienceTargets(AudienceKind::position, {"p1", "p2"});
    AssignSection::tap(s.confirm());
    ASSERT_TRUE(spinUntil([&] { return !s.toasts.texts(ToastKind::info).isEmpty(); }));
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(s.toasts.texts(ToastKind::info), QStringList{"audiences locked"});
    EXPECT_EQ(form.state().targetsOf(AudienceKind::position), (QStringList{"p1", "p2"}));
    EXPECT_FALSE(form.state().error) << "cleared once told";
    EXPECT_TRUE(s.confirm()->isEnabled());
}

TEST(TicketAssignControlPageTest, SearchNarrowsTheCardsAndClosingShowsThemAll) {
    AssignSection s(1400);
    s.formReady();
    AssignSection::tap(s.list()->searchButton());
    ASSERT_NE(s.list()->searchField(), nullptr);
    QTest::keyClicks(s.list()->searchField()->lineEdit(), "  LAP ");
    ASSERT_TRUE(spinUntil([&] { return s.list()->cards().size() == 1; }));
    EXPECT_EQ(s.list()->cards().first()->templateId(), "t2");
    EXPECT_EQ(s.shownId(), "t1") << "the shown template is not the search's business";

    AssignSection::tap(s.list()->searchButton());
    ASSERT_TRUE(spinUntil([&] { return s.list()->cards().size() == 3; }));
    EXPECT_EQ(s.list()->searchField(), nullptr);
    EXPECT_EQ(s.container.read(ticketAssignControlNotifierProvider).state().query, "");
}

TEST(TicketAssignControlPageTest, NoTemplatesLeaveBothPanesEmptyAndConfirmDisabled) {
    AssignSection s(1400);
    s.rows = {};
    s.container.invalidate(ticketAssignControlTemplatesProvider);
    ASSERT_TRUE(spinUntil([&] {
        return s.list() && s.list()->rows()->shown() == AsyncValueWidget::Shown::data &&
               s.list()->findChild<NoDataWidget*>();
    }));
    EXPECT_EQ(s.shownId(), std::nullopt);
    EXPECT_EQ(s.form(), nullptr);
    ASSERT_NE(s.confirm(), nullptr);
    EXPECT_FALSE(s.confirm()->isEnabled());
}

TEST(TicketAssignControlPageTest, OnNarrowWindowsTheListLeadsToTheFormAndBack) {
    AssignSection s(600);
    ASSERT_TRUE(spinUntil([&] { return s.list() && s.list()->cards().size() == 3; }));
    EXPECT_EQ(s.form(), nullptr);
    EXPECT_EQ(s.confirm(), nullptr);
    AssignSection::tap(s.list()->cards().at(2));
    s.formReady();
    ASSERT_NE(s.form(), nullptr);
    EXPECT_EQ(s.list(), nullptr);
    ASSERT_NE(s.confirm(), nullptr);
    auto* header = s.page->findChild<TicketTemplatePaneHeader*>();
    ASSERT_NE(header, nullptr);
    AssignSection::tap(header->backButton());
    ASSERT_TRUE(spinUntil([&] { return s.list() != nullptr; }));
    EXPECT_EQ(s.form(), nullptr);
    EXPECT_EQ(s.backs, 0) << "the mobile back returns to the list, not out of the section";
}
