/*
 * Drives the drop-down, picker, chip and reason-editor widgets with real mouse and key events,
 * then checks both what they report to their owner and what they show. The drop-down fixture
 * records each report and hands the ids straight back through setSelectedIds, so the chips
 * asserted afterwards are the result of that round trip; the reason-editor fixture records only.
 * Tests that load departments or positions build a container whose remote datasources talk to a
 * fake HTTP backend. They register the reply before building the widget and wait with spinUntil,
 * because the answer arrives through the event loop.
 */
#include "api_harness.h"

#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "fake_http_responder.h"
#include "features/auth/data/error_report_scope.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/widgets/audience_target_picker.h"
#include "features/ticket_template/presentation/widgets/position_multi_select_dropdown.h"
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "silent_report_scope.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A container whose department and position calls go to the fake backend on loopback.
struct ControlsHarness {
    // The overrides capture this and reach into api when they run, and the container also takes
    // the address of api.time. The harness therefore has to stay at one address for as long as the
    // container is in use.
    ControlsHarness()
        : container(
              {rolePermissionRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<RolePermissionRemoteDatasource>(*api.service);
               }),
               organizationRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<OrganizationRemoteDatasource>(*api.service);
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {}

    // Declared before container: members are built in this order and destroyed in reverse, so the
    // clock and service outlive the container that points at them.
    ApiHarness api;
    ProviderContainer container;
};

// Builds a list reply in the given order, giving every row the status "active". {{"r1",
// "Manager"}} becomes {"data": [{"id": "r1", "name": "Manager", "status": "active"}]}. The
// department and the position tests both use this shape.
QJsonObject rows(const QList<QPair<QString, QString>>& idNames) {
    QJsonArray data;
    for (const auto& [id, name] : idNames) {
        data.append(QJsonObject{{"id", id}, {"name", name}, {"status", "active"}});
    }
    return QJsonObject{{"data", data}};
}

// Keeps the order of the options, so a comparison with an expected list checks the order of the
// rows as well as which ones are there.
QStringList titles(const QList<AudienceOption>& options) {
    QStringList out;
    for (const AudienceOption& option : options) {
        out << option.title;
    }
    return out;
}

// Keeps order and repeats: two chips for the same id give their label twice, which the chip
// removal test relies on.
QStringList chipLabels(const QList<TicketTemplateEntryChip*>& chips) {
    QStringList out;
    for (const TicketTemplateEntryChip* chip : chips) {
        out << chip->label();
    }
    return out;
}

// QTest delivers the click to exactly this widget, without looking for a child under the point.
// Pass the widget that handles the press itself, such as a trigger, a switch track or a remove
// button.
void clickCentre(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The options the multi-select tests share; "Finance" has a subtitle that says "sales".
const QList<AudienceOption> kOptions = {
    {"d1", "Sales Team", QStringLiteral("Yangon office")},
    {"d2", "Marketing", std::nullopt},
    {"d3", "Finance", QStringLiteral("Sales ledger")},
};

// A multi-select in a shown window whose owner passes every report straight back.
struct Dropdown {
    // The callback reaches the drop-down through the control member, which is set only once the
    // constructor call has returned. It is therefore meant for reports that follow user input, not
    // for one made during construction.
    explicit Dropdown(QList<AudienceOption> options, QStringList selected = {}) {
        window.resize(480, 600);
        control = new AudienceMultiSelectDropdown(
            std::move(options), std::move(selected),
            [this](const QStringList& ids) {
                reports << ids;
                // Plays the owner that accepts every change. Without this call the chips checked
                // after a click would not reflect the reported ids.
                control->setSelectedIds(ids);
            },
            {.placeholder = "Select Department", .searchHint = "Search Department"}, &window);
        control->setGeometry(10, 10, 400, 40);
        window.show();
        // Clicks and keys should reach a window that is really on screen. EXPECT is used because a
        // fatal ASSERT returns from the function, which GoogleTest does not support in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A click on the trigger toggles the menu, so call this only while it is closed. The ASSERT
    // leaves just this helper; the calling test goes on after a failure.
    void open() {
        clickCentre(control->trigger());
        ASSERT_TRUE(control->isOpen());
    }
    // Replaces the query with key events, as a person would: select all, Backspace, then type. On
    // an empty field the Backspace changes nothing, and an empty text types nothing, so the first
    // case below sees the untouched list.
    void search(const QString& text) {
        QLineEdit* line = control->searchField()->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    // Gives an empty list when there is no option list at all, so a test that cares about the
    // difference asks optionList() for null itself.
    QStringList listed() const {
        AudienceOptionList* list = control->optionList();
        return list ? titles(list->rows()) : QStringList();
    }
    // Finds the row among those listed now, so the index already takes a search into account. With
    // two equal titles the first one is clicked.
    void clickRow(const QString& title) {
        AudienceOptionList* list = control->optionList();
        ASSERT_NE(list, nullptr);
        const int row = int(titles(list->rows()).indexOf(title));
        // indexOf gives -1 for a title that is not listed; stopping here keeps that from being
        // used as a row number.
        ASSERT_GE(row, 0) << title.toStdString();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(row).center());
    }

    // Parent of control, so it deletes the drop-down when it is destroyed; the raw pointer below
    // owns nothing.
    QWidget window;
    AudienceMultiSelectDropdown* control = nullptr;
    // One entry for each report, oldest first, each holding the complete selection and not just
    // the id that changed.
    QList<QStringList> reports;
};

} // namespace

// The queries run one after another in the same open menu, each replacing the one before. "  SALES
// " is trimmed and matched without regard to case: it finds d1 by its title and d3 by its subtitle
// "Sales ledger", while d2, which has no subtitle, drops out. A query of spaces alone trims to
// nothing and lists everything.
TEST(AudienceMultiSelectTest, SearchMatchesTitleOrSubtitleTrimmedInAnyCase) {
    Dropdown d(kOptions);
    d.open();
    struct Case {
        const char* query;
        QStringList listed;
    };
    const Case cases[] = {
        {"", {"Sales Team", "Marketing", "Finance"}},
        {"  SALES ", {"Sales Team", "Finance"}},
        {"yangon", {"Sales Team"}},
        {"mArKeT", {"Marketing"}},
        {"   ", {"Sales Team", "Marketing", "Finance"}},
        {"office", {"Sales Team"}},
    };
    for (const Case& c : cases) {
        d.search(c.query);
        EXPECT_EQ(d.listed(), c.listed) << c.query;
        // The "no results" label exists only while the query matches nothing; it takes the place
        // of the option list, which is then null.
        EXPECT_EQ(d.control->noResultsLabel(), nullptr) << c.query;
    }
    d.search("zzz");
    EXPECT_EQ(d.control->optionList(), nullptr);
    ASSERT_NE(d.control->noResultsLabel(), nullptr);
    EXPECT_EQ(d.control->noResultsLabel()->text(), "No results found");
    EXPECT_TRUE(d.reports.isEmpty()) << "searching reports nothing";

    // Closing and reopening keeps what was typed.
    clickCentre(d.control->trigger());
    EXPECT_FALSE(d.control->isOpen());
    d.open();
    EXPECT_EQ(d.control->searchField()->text(), "zzz");
    // The kept query still matches nothing, so the reopened menu goes straight back to the label.
    EXPECT_NE(d.control->noResultsLabel(), nullptr);
}

// The id "ghost" matches no option, so it has no chip, yet it must survive in every report;
// otherwise opening the menu and ticking something would silently drop a stored id.
TEST(AudienceMultiSelectTest, TogglingAppendsRemovesAndKeepsAnUnknownId) {
    Dropdown d(kOptions, {"ghost"});
    EXPECT_TRUE(d.control->chips().isEmpty()) << "an id without an option shows no chip";
    ASSERT_NE(d.control->placeholderLabel(), nullptr);
    d.open();
    struct Step {
        const char* tap;
        QStringList reported;
        QStringList chips;
    };
    // Each step starts from the selection the previous one left, so the order of the table
    // matters. Tapping "Sales Team" a second time takes d1 out of the middle; a third tap appends
    // it at the end, giving ghost, d2, d1. The chips follow the order of selection, not that of
    // the options.
    const Step steps[] = {
        {"Sales Team", {"ghost", "d1"}, {"Sales Team"}},
        {"Marketing", {"ghost", "d1", "d2"}, {"Sales Team", "Marketing"}},
        {"Sales Team", {"ghost", "d2"}, {"Marketing"}},
        {"Sales Team", {"ghost", "d2", "d1"}, {"Marketing", "Sales Team"}},
    };
    for (const Step& step : steps) {
        d.clickRow(step.tap);
        ASSERT_FALSE(d.reports.isEmpty());
        EXPECT_EQ(d.reports.last(), step.reported) << step.tap;
        EXPECT_EQ(chipLabels(d.control->chips()), step.chips) << step.tap;
        EXPECT_TRUE(d.control->isOpen()) << "the menu stays open";
    }
    AudienceOptionList* list = d.control->optionList();
    ASSERT_NE(list, nullptr);
    // Nothing was typed, so row numbers equal option positions: d1 and d2 are ticked and d3 is
    // not, whatever order they were selected in.
    EXPECT_TRUE(list->isTicked(0));
    EXPECT_TRUE(list->isTicked(1));
    EXPECT_FALSE(list->isTicked(2));
}

// Four ids give three chips, as "ghost" has none. Removing the first "Finance" takes out both
// entries of d3 in a single report and leaves ghost and d1 in their old order.
TEST(AudienceMultiSelectTest, RemovingAChipDropsEveryOccurrenceOfItsIdOnly) {
    Dropdown d(kOptions, {"d3", "ghost", "d1", "d3"});
    EXPECT_EQ(chipLabels(d.control->chips()), (QStringList{"Finance", "Sales Team", "Finance"}));
    EXPECT_EQ(d.control->chips().first()->removeButton()->toolTip(), "Delete");
    clickCentre(d.control->chips().first()->removeButton());
    ASSERT_EQ(d.reports.size(), 1);
    EXPECT_EQ(d.reports.last(), (QStringList{"ghost", "d1"}));
    EXPECT_EQ(chipLabels(d.control->chips()), (QStringList{"Sales Team"}));
    // The press on the cross must end there and not open the menu as well.
    EXPECT_FALSE(d.control->isOpen());
}

// With no options the trigger ignores the click and the chevron stays put. Supplying options later
// has to revive the same widget, without building a new one.
TEST(AudienceMultiSelectTest, NoOptionsDimsThePlaceholderAndNeverOpens) {
    Dropdown d({});
    EXPECT_FALSE(d.control->isTriggerEnabled());
    clickCentre(d.control->trigger());
    EXPECT_FALSE(d.control->isOpen());
    EXPECT_FALSE(d.control->isChevronTurned());
    ASSERT_NE(d.control->placeholderLabel(), nullptr);
    EXPECT_EQ(d.control->placeholderLabel()->text(), "Select Department");
    // The dimming is read from the alpha of the label's text colour: below one half while
    // disabled, fully opaque again once there are options.
    EXPECT_LT(d.control->placeholderLabel()->palette().color(QPalette::WindowText).alphaF(), 0.5);

    d.control->setOptions(kOptions);
    EXPECT_TRUE(d.control->isTriggerEnabled());
    EXPECT_EQ(d.control->placeholderLabel()->palette().color(QPalette::WindowText).alphaF(), 1.0);
    d.open();
    EXPECT_TRUE(d.control->isChevronTurned());
}

// The list keeps its full content height, while its parent, the viewport, is capped. Painting must
// depend on what is in view, or the cost would grow with the number of options.
TEST(AudienceMultiSelectTest, ALongListIsCappedInHeightAndPaintsOnlyRowsInView) {
    QList<AudienceOption> many;
    for (int i = 0; i < 2000; ++i) {
        many.append({QString::number(i), QStringLiteral("Option %1").arg(i), std::nullopt});
    }
    Dropdown d(many);
    d.open();
    AudienceOptionList* list = d.control->optionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->contentHeight(), 2000 * AudienceOptionList::kRowHeight);
    QWidget* viewport = list->parentWidget();
    EXPECT_LE(viewport->height(), AudienceMultiSelectDropdown::kMaxListHeight);
    // repaint() paints at once, where update() would only schedule it, so lastPaintedRows() can be
    // read on the next line.
    list->repaint();
    EXPECT_GT(list->lastPaintedRows(), 0);
    // The division rounds down, and a row can be cut at the top and at the bottom edge, hence the
    // 2. With a cap of 250 and rows of 40, for example, 250 / 40 gives 6, and at most 8 rows can
    // touch the viewport.
    EXPECT_LE(list->lastPaintedRows(),
              AudienceMultiSelectDropdown::kMaxListHeight / AudienceOptionList::kRowHeight + 2);
}

TEST(AudienceMultiSelectTest, PositionsStillLoadingDoNotOpenUntilTheyArrive) {
    ControlsHarness h;
    FakeHttpResponder* pending = nullptr;
    // The handler only stores the responder and does not answer, which holds the request open for
    // as long as the test needs the loading state.
    h.api.backend.onDeferred(
        "GET", "/role/options",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    QWidget window;
    window.resize(480, 600);
    QList<QStringList> reports;
    auto* picker = new PositionMultiSelectDropdown(
        h.container, {}, [&reports](const QStringList& ids) { reports << ids; }, &window);
    picker->setGeometry(10, 10, 400, 40);
    window.show();
    // The request reaches the backend through the event loop. From here until send() below, the
    // picker is waiting for its positions.
    ASSERT_TRUE(spinUntil([&] { return pending != nullptr; }));
    AudienceMultiSelectDropdown* dropdown = picker->dropdown();
    clickCentre(dropdown->trigger());
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->placeholderLabel()->text(), "Select Position");

    pending->send(FakeHttpReply::json(200, rows({{"r1", "Manager"}, {"r2", "Clerk"}})));
    // The trigger becoming enabled is the visible sign that the reply has been read and the
    // options have been set.
    ASSERT_TRUE(spinUntil([&] { return dropdown->isTriggerEnabled(); }));
    clickCentre(dropdown->trigger());
    ASSERT_TRUE(dropdown->isOpen());
    EXPECT_EQ(titles(dropdown->optionList()->rows()), (QStringList{"Manager", "Clerk"}));
    EXPECT_EQ(dropdown->searchField()->field()->hintText(), "Search Position");
}

// The selection is d3, ghost, d1, but the chips read "Sales, Legal", in the order of the
// department reply. Only the display is sorted: the report after a removal keeps the owner's own
// order and the unknown id.
TEST(AudienceTargetPickerTest, DepartmentChipsFollowTheChartOrderAndKeepUnknownIds) {
    ControlsHarness h;
    h.api.backend.onJson("GET", "/departments", 200,
                         rows({{"d1", "Sales"}, {"d2", "Finance"}, {"d3", "Legal"}}));
    QWidget window;
    window.resize(480, 600);
    QList<QStringList> reports;
    // Declared ahead of the assignment because the callback captures the pointer by reference and
    // uses it to pass the ids back.
    AudienceTargetPicker* picker = nullptr;
    picker = new AudienceTargetPicker(
        h.container, TicketTemplateAudience::department, {"d3", "ghost", "d1"},
        [&](const QStringList& ids) {
            reports << ids;
            picker->setSelectedIds(ids);
        },
        &window);
    picker->setGeometry(10, 10, 400, 200);
    window.show();
    // Two chips are the complete set for three ids, since "ghost" never gets one; they appear once
    // the departments have loaded.
    ASSERT_TRUE(spinUntil([&] { return picker->departmentChips().size() == 2; }));
    EXPECT_EQ(chipLabels(picker->departmentChips()), (QStringList{"Sales", "Legal"}));
    EXPECT_EQ(picker->departmentPicker()->selectionText(), "Sales, Legal")
        << "the drop-down names the active selection in tree order";

    clickCentre(picker->departmentChips().first()->removeButton());
    ASSERT_EQ(reports.size(), 1);
    // Removing "Sales" takes d1 out of d3, ghost, d1 and leaves the rest as it was.
    EXPECT_EQ(reports.last(), (QStringList{"d3", "ghost"}));
    EXPECT_EQ(chipLabels(picker->departmentChips()), (QStringList{"Legal"}));

    picker->departmentPicker()->tapTrigger();
    ASSERT_TRUE(picker->departmentPicker()->isOpen());
    ASSERT_NE(picker->departmentPicker()->selectAllBox(), nullptr);
    QLineEdit* search = picker->departmentPicker()->searchField()->lineEdit();
    QTest::keyClicks(search, "FIN");
    EXPECT_EQ(picker->departmentPicker()->visibleIds(), QStringList{"d2"});
    // Clears the query through the keyboard; with it gone all three departments must be visible
    // again.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(picker->departmentPicker()->visibleIds().size(), 3);
}

// An external client audience has nothing to pick, so the picker must build no child widgets and
// ask for no space, leaving no gap in the form around it.
TEST(AudienceTargetPickerTest, ExternalClientsTakeNoRoom) {
    ControlsHarness h;
    QWidget window;
    auto* picker = new AudienceTargetPicker(
        h.container, TicketTemplateAudience::externalClient, {}, [](const QStringList&) {},
        &window);
    EXPECT_EQ(picker->sizeHint(), QSize(0, 0));
    EXPECT_EQ(picker->height(), 0);
    EXPECT_TRUE(picker->findChildren<QWidget*>().isEmpty());
}

// The second and third cases differ only in their label. An own label replaces the text, but the
// colours must stay those of the kind; without a label the chip falls back to the name of its
// kind. The colours are written as alpha, red, green, blue.
TEST(TicketTemplateChipsTest, KindChipColoursFollowTheKindWhateverTheLabel) {
    struct Case {
        TicketTemplateKind kind;
        std::optional<QString> label;
        QString text;
        QRgb color;
        QRgb fill;
    };
    const Case cases[] = {
        {TicketTemplateKind::requestForm, std::nullopt, "Request Ticket", 0xFFFF7606, 0xFFFFF1E5},
        {TicketTemplateKind::supportTicket, std::nullopt, "Support Ticket", 0xFF0D9488, 0xFFD5F9F6},
        {TicketTemplateKind::supportTicket, QStringLiteral("Help desk"), "Help desk", 0xFF0D9488,
         0xFFD5F9F6},
    };
    for (const Case& c : cases) {
        TicketKindChip chip(c.kind, c.label, 32);
        EXPECT_EQ(chip.text(), c.text);
        EXPECT_EQ(chip.textColor().rgba(), c.color) << c.text.toStdString();
        EXPECT_EQ(chip.fillColor().rgba(), c.fill) << c.text.toStdString();
        EXPECT_EQ(chip.height(), 32);
    }
}

// An empty callback means there is nothing to remove, so the cross is disabled and drawn faintly
// instead of being left out.
TEST(TicketTemplateChipsTest, RemoveControlsWithoutAnActionAreFaintAndInert) {
    TicketTemplateEntryChip chip("A", "Delete", {});
    TicketTemplateRemoveButton button("Delete", {});
    // A braced list in a range-for needs elements of a single type, hence the cast of the button
    // to its base class.
    for (InkIconButton* cross : {chip.removeButton(), static_cast<InkIconButton*>(&button)}) {
        EXPECT_FALSE(cross->isEnabled());
        // QColor stores its channels as integers, so 0.38 may come back slightly different; the
        // tolerance covers that.
        EXPECT_NEAR(cross->iconColor().alphaF(), 0.38, 0.01);
    }
    int taps = 0;
    TicketTemplateEntryChip live("A", "Delete", [&taps] { ++taps; });
    live.show();
    clickCentre(live.removeButton());
    EXPECT_EQ(taps, 1);
}

namespace {

using Reasons = QList<TicketTemplateStepReason>;

// An editor in a shown window, with every report it makes.
struct Editor {
    // Reports are recorded but never passed back, so the rows seen after a change are the editor's
    // own state and not something its owner returned.
    Editor(ReasonColumnTone tone, Reasons initial, bool readOnly = false) {
        window.resize(420, 700);
        editor = new ReasonListEditor(
            "Approve Reason", tone, initial, [this](const Reasons& r) { reports << r; }, readOnly,
            &window);
        editor->setGeometry(window.rect());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Only for an editable editor: a read-only one has no compose field, and composeField() is
    // then null.
    QLineEdit* compose() const { return editor->composeField()->lineEdit(); }

    QWidget window;
    ReasonListEditor* editor = nullptr;
    QList<Reasons> reports;
};

TicketTemplateStepReason reasonOf(const QString& label, bool purchase = false) {
    return {label, purchase};
}

} // namespace

// Three spaces trim to an empty reason, which is still added as a row, and the spaces stay in the
// field. "  Late arrival " is added as "Late arrival" and the field is emptied. Only the add
// button reports; the compose text is a draft until then.
TEST(ReasonListEditorTest, AddReasonTrimsTheComposeTextAndEmptiesItOnlyWhenItHeldText) {
    Editor e(ReasonColumnTone::approve, {});
    QTest::keyClicks(e.compose(), "   ");
    EXPECT_TRUE(e.reports.isEmpty()) << "typing in the compose field reports nothing";
    clickCentre(e.editor->addButton());
    ASSERT_EQ(e.reports.size(), 1);
    EXPECT_EQ(e.reports.last(), Reasons{reasonOf("")});
    EXPECT_EQ(e.compose()->text(), "   ");

    e.compose()->clear();
    QTest::keyClicks(e.compose(), "  Late arrival ");
    clickCentre(e.editor->addButton());
    EXPECT_EQ(e.reports.last(), (Reasons{reasonOf(""), reasonOf("Late arrival")}));
    EXPECT_EQ(e.compose()->text(), "");
    ASSERT_EQ(e.editor->rowCount(), 2);
    EXPECT_EQ(e.editor->row(1)->textField()->text(), "Late arrival");
}

// Each report carries all rows, so a change to one row also shows that its neighbours kept their
// text and flag.
TEST(ReasonListEditorTest, RowsReportTheirTextAsTypedAndTheirOwnFlags) {
    Editor e(ReasonColumnTone::approve, {reasonOf("A", true), reasonOf("B"), reasonOf("C", true)});
    ASSERT_EQ(e.editor->rowCount(), 3);

    // Text typed in a row is reported as it stands, "B " with its trailing space, unlike the
    // compose text, which is trimmed when added.
    QTest::keyClicks(e.editor->row(1)->textField()->lineEdit(), " ");
    EXPECT_EQ(e.reports.last(),
              (Reasons{reasonOf("A", true), reasonOf("B "), reasonOf("C", true)}));

    CommonSwitch* toggle = e.editor->row(1)->purchaseSwitch();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->shownLabel(), "Purchase Request");
    clickCentre(toggle->track());
    EXPECT_EQ(e.reports.last(),
              (Reasons{reasonOf("A", true), reasonOf("B ", true), reasonOf("C", true)}));
    EXPECT_TRUE(toggle->value());

    // Deleting the middle row moves "C" from index 2 to index 1, and the row count is already
    // right before any events are processed.
    clickCentre(e.editor->row(1)->deleteButton());
    EXPECT_EQ(e.reports.last(), (Reasons{reasonOf("A", true), reasonOf("C", true)}));
    EXPECT_EQ(e.editor->rowCount(), 2);
    QApplication::processEvents();
    // Focus left the hidden row for the next field, which selected its text.
    QLineEdit* next = e.editor->row(1)->textField()->lineEdit();
    // Drops the selection and puts the cursor at the end. With "C" still selected, typing "!"
    // would replace it and report "!" instead of "C!".
    next->end(false);
    QTest::keyClicks(next, "!");
    EXPECT_EQ(e.reports.last(), (Reasons{reasonOf("A", true), reasonOf("C!", true)}))
        << "the rows after a deleted one keep their own controllers";
}

// Both reasons carry the purchase flag, so it is the tone alone that keeps the switch and the note
// away, in the editable and in the read-only form.
TEST(ReasonListEditorTest, RejectToneNeverShowsThePurchaseSwitchOrNote) {
    for (const bool readOnly : {false, true}) {
        Editor e(ReasonColumnTone::reject, {reasonOf("A", true), reasonOf("B", true)}, readOnly);
        for (int i = 0; i < e.editor->rowCount(); ++i) {
            EXPECT_EQ(e.editor->row(i)->purchaseSwitch(), nullptr) << readOnly;
            EXPECT_EQ(e.editor->row(i)->purchaseNote(), nullptr) << readOnly;
        }
    }
}

// Read-only rows show a label in place of the text field, and a sentence in place of the switch.
// Only the first reason has the purchase flag, so only its row gets the note.
TEST(ReasonListEditorTest, ReadOnlyShowsTextAndNotesWithoutControls) {
    Editor e(ReasonColumnTone::approve, {reasonOf("Broken", true), reasonOf("Other")}, true);
    EXPECT_EQ(e.editor->composeField(), nullptr);
    EXPECT_EQ(e.editor->addButton(), nullptr);
    ASSERT_EQ(e.editor->rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e.editor->row(i)->textField(), nullptr);
        EXPECT_EQ(e.editor->row(i)->deleteButton(), nullptr);
        EXPECT_EQ(e.editor->row(i)->purchaseSwitch(), nullptr);
    }
    EXPECT_EQ(e.editor->row(0)->textLabel()->text(), "Broken");
    ASSERT_NE(e.editor->row(0)->purchaseNote(), nullptr);
    EXPECT_EQ(e.editor->row(0)->purchaseNote()->text(),
              "Submit a Purchase Request for this reason.");
    EXPECT_EQ(e.editor->row(1)->purchaseNote(), nullptr);
    EXPECT_TRUE(e.reports.isEmpty());
}
