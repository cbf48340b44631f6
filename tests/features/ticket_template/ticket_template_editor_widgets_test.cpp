/*
 * Drives the ticket template editor widgets with synthetic mouse, key and drag events, then checks
 * what they display and what they report. The first tests use the builder and the options sheet on
 * their own, through callbacks and `result()`. The fixture tests open a sheet inside a navigator
 * and wait for the value it hands back. The last tests run the whole form against a provider
 * container, comparing the widgets with the form state. Input goes through the shared `tap`,
 * `dropKind` and `retype` helpers, and `tap` and `dropKind` aim at a widget's centre, so widgets
 * are sized and shown first.
 */
#include "api_harness.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_text_field.h"
#include "core/session/app_keys.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/attribute_config_side_sheet.h"
#include "features/ticket_template/presentation/widgets/attribute_type_builder.h"
#include "features/ticket_template/presentation/widgets/request_information_form.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = TicketTemplateAttributeKind;

// A click lands on the deepest child under the pointer, as the window system delivers it.
void tap(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    // `childAt` gives null when no visible child covers the centre, in which case the widget
    // itself takes the click. The point is then mapped into the target's own coordinates, because
    // `mouseClick` expects a local position.
    QWidget* under = widget->childAt(centre);
    QWidget* target = under ? under : widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

// Drops a palette kind onto `area` the way the window system delivers it.
void dropKind(QWidget* area, Kind kind) {
    // Both events carry only the raw pointer, so this owner has to outlive the two `sendEvent`
    // calls, which deliver synchronously.
    std::unique_ptr<QMimeData> mime(AttributeTypeBuilder::kindMimeData(kind));
    const QPointF at = area->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    // Whether the area accepted the enter event is not checked, so the drop is sent in either
    // case.
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(area, &drop);
}

void retype(CommonTextField* field, const QString& text) {
    // `keyClicks` inserts at the cursor, so the old text is selected and erased first. An empty
    // `text` types nothing and leaves the field cleared.
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field->lineEdit(), text);
}

// Every attribute made here has the id "f1". The parameters put `entries` before `placeholder`,
// while the aggregate below takes them the other way round.
TicketTemplateAttribute field(Kind kind, const QString& label = {}, QStringList entries = {},
                              const QString& placeholder = {}) {
    return {QStringLiteral("f1"), kind, label, placeholder, std::move(entries)};
}

// Titles come back in card order, so comparing the lists checks the order as well as the text.
QStringList cardTitles(const AttributeTypeBuilder* builder) {
    QStringList out;
    for (const AttributeCard* card : builder->cards()) {
        out << card->title();
    }
    return out;
}

bool enabled(const CommonButton* button) {
    return button->canPress();
}

} // namespace

TEST(AttributeTypeBuilderTest, ADropAddsTheKindAndCardsShowTitlesButtonsAndChips) {
    QWidget window;
    window.resize(1280, 800);
    QList<TicketTemplateAttribute> fields;
    QList<TicketTemplateAttribute> changes;
    // The add callback captures this pointer by reference and is built before the assignment
    // completes, so the variable has to exist beforehand.
    AttributeTypeBuilder* builder = nullptr;
    builder = new AttributeTypeBuilder(
        fields,
        [&](Kind kind) {
            // The id uses the size before the append, so the first drop yields "n0" and the next
            // would yield "n1". The callback acts as the owner of the data: it extends its list
            // and passes the whole of it back to the builder.
            fields.append({QStringLiteral("n%1").arg(fields.size()), kind, {}, {}, {}});
            builder->setAttributes(fields);
        },
        [](const QString&) {}, [&](const TicketTemplateAttribute& a) { changes << a; }, &window);
    builder->setGeometry(0, 0, 1000, 400);
    window.show();
    ASSERT_NE(builder->emptyLabel(), nullptr);
    EXPECT_EQ(builder->emptyLabel()->text(), "Drag & drop here");
    EXPECT_FALSE(builder->isStacked());
    EXPECT_EQ(builder->palette()->width(), 208);

    dropKind(builder->dropArea(), Kind::dropdown);
    ASSERT_EQ(builder->cards().size(), 1);
    EXPECT_EQ(builder->emptyLabel(), nullptr);
    EXPECT_EQ(builder->cards().at(0)->title(), "Dropdown");
    EXPECT_EQ(builder->cards().at(0)->addButton()->text(), "Add Option");
    EXPECT_TRUE(builder->cards().at(0)->chips().isEmpty());

    // A title joins the kind name and the label with a dot, and an empty label leaves the kind
    // name alone. The button wording depends on the kind: "Add Field" for a text input, "Add
    // Option" for the dropdown above.
    builder->setAttributes(
        {field(Kind::inputTextField, "Reason"), field(Kind::checkBox, {}, {"A", "B", "A"})});
    EXPECT_EQ(cardTitles(builder), (QStringList{"Input Text Field · Reason", "Check box"}));
    EXPECT_EQ(builder->cards().at(0)->addButton()->text(), "Add Field");
    EXPECT_TRUE(builder->cards().at(0)->chips().isEmpty());
    ASSERT_EQ(builder->cards().at(1)->chips().size(), 3);
    // Removal goes by text, not position: with chips A, B, A, removing the first one reports just
    // B. The change callback appends to `changes`, so a size of 1 also shows that it fired once.
    tap(builder->cards().at(1)->chips().at(0)->removeButton());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.last().entries, QStringList{"B"});
    EXPECT_EQ(changes.last().kind, Kind::checkBox);
}

TEST(AttributeTypeBuilderTest, ANarrowWindowStacksThePaletteAboveTheDropArea) {
    QWidget window;
    window.resize(600, 800);
    // The callbacks can stay empty because this test only reads the layout and triggers no add,
    // remove or change.
    auto* builder = new AttributeTypeBuilder({}, {}, {}, {}, &window);
    builder->setGeometry(0, 0, 580, 600);
    window.show();
    EXPECT_TRUE(builder->isStacked());
    // Stacked, the palette is as wide as the drop area instead of the 208 pixels expected in the
    // side-by-side layout.
    EXPECT_EQ(builder->palette()->width(), builder->dropArea()->width());
}

TEST(AttributeSheetsTest, OptionRowsAreHintedByPositionAndAddNeedsOneFilledRow) {
    TicketTemplateOptionsSheet sheet(field(Kind::dropdown));
    sheet.show();
    // With no entries the sheet starts with three blank rows; given two entries, as in the next
    // test, it starts with two.
    ASSERT_EQ(sheet.rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet.rowField(i)->hintText(), QStringLiteral("Option %1").arg(i + 1));
    }
    EXPECT_FALSE(enabled(sheet.confirmButton()));

    struct Case {
        QStringList typed;
        bool canAdd;
        QStringList entries;
    };
    // Entries are trimmed and blank rows dropped: "A", "", " B " becomes A, B. One non-blank row
    // is enough to enable the button.
    const Case cases[] = {
        {{"  ", " ", "   "}, false, {}},
        {{"  ", " b ", ""}, true, {"b"}},
        {{"A", "", " B "}, true, {"A", "B"}},
    };
    for (const Case& c : cases) {
        // The cases share one sheet, so each rewrites all three rows to keep text from the
        // previous case out of the result.
        for (int i = 0; i < 3; ++i) {
            retype(sheet.rowField(i), c.typed.at(i));
        }
        EXPECT_EQ(enabled(sheet.confirmButton()), c.canAdd) << c.typed.join('|').toStdString();
        EXPECT_EQ(sheet.result().entries, c.entries) << c.typed.join('|').toStdString();
    }
    tap(sheet.addRowButton());
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.rowField(3)->hintText(), "Option 4");
}

TEST(AttributeSheetsTest, DeletingARowRenumbersTheHintsOfTheRest) {
    TicketTemplateOptionsSheet sheet(field(Kind::multipleChoice, "Pick", {"Red", "Blue"}));
    sheet.show();
    ASSERT_EQ(sheet.rowCount(), 2);
    // Deleting "Red" moves "Blue" from the second row to the first, so its hint has to change from
    // "Option 2" to "Option 1".
    tap(sheet.rowDelete(0));
    ASSERT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.rowField(0)->hintText(), "Option 1");
    EXPECT_EQ(sheet.rowField(0)->text(), "Blue");
    const TicketTemplateAttribute out = sheet.result();
    EXPECT_EQ(out.entries, QStringList{"Blue"});
    EXPECT_EQ(out.label, "Pick") << "the label is returned unchanged";
}

namespace {

// A navigator in a desktop-sized window for the sheets.
class AttributeSheetFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        home_ = new QLabel(QStringLiteral("home"));
        navigator_->setHome(home_);
        navigator_->show();
        navigatorKey.attach(navigator_.get());
    }
    // Runs before the fixture's members are destroyed, so the shared key lets go of the navigator
    // while it is still alive.
    void TearDown() override { navigatorKey.attach(nullptr); }

    // Searches the navigator's whole widget tree and returns the first match, or null when no such
    // sheet is open, so callers assert on it before use.
    template <class Sheet> Sheet* openSheet() { return navigator_->findChild<Sheet*>(); }

    std::unique_ptr<Navigator> navigator_;
    QLabel* home_ = nullptr;
};

} // namespace

TEST_F(AttributeSheetFlowTest, TheTextSheetTrimsBothTextsAndBackReturnsNothing) {
    // The call opens the sheet and yields a pending result, which completes only once the sheet is
    // confirmed or dismissed.
    TaskResult<std::optional<TicketTemplateAttribute>> created(
        showAttributeConfigSideSheet(field(Kind::inputTextField, "Old", {}, "Old hint"), home_));
    auto* sheet = openSheet<TicketTemplateInputTextFieldSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->labelField()->text(), "Old");
    retype(sheet->labelField(), "   ");
    EXPECT_FALSE(enabled(sheet->confirmButton())) << "a blank label cannot be created";
    retype(sheet->labelField(), "  Reason ");
    retype(sheet->placeholderField(), " Why? ");
    tap(sheet->confirmButton());
    // Processes events until the result is ready; the assertion ends the test before `get()` could
    // be called on an unfinished one.
    ASSERT_TRUE(spinUntil([&] { return created.isDone(); }));
    ASSERT_TRUE(created.get().has_value());
    EXPECT_EQ(created.get()->label, "Reason");
    EXPECT_EQ(created.get()->placeholder, "Why?");
    EXPECT_EQ(created.get()->id, "f1");

    // A dropdown opens the options sheet rather than the text sheet, so the lookup by type cannot
    // pick up the earlier one.
    TaskResult<std::optional<TicketTemplateAttribute>> dismissed(
        showAttributeConfigSideSheet(field(Kind::dropdown, {}, {"A"}), home_));
    auto* options = openSheet<TicketTemplateOptionsSheet>();
    ASSERT_NE(options, nullptr);
    retype(options->rowField(0), "Changed");
    tap(options->backButton());
    ASSERT_TRUE(spinUntil([&] { return dismissed.isDone(); }));
    // Going back gives an empty optional, so the caller never sees the typed "Changed".
    EXPECT_FALSE(dismissed.get().has_value());
}

namespace {

// The request page over a real editor whose repository talks to the fake backend.
struct RequestPage {
    RequestPage()
        : container({ticketTemplateRepositoryProvider.overrideWithValue(
                        std::make_shared<TicketTemplateRepositoryImpl>(
                            std::make_shared<TicketTemplateRemoteDatasource>(*h.service)))},
                    &h.time) {
        window.resize(1280, 900);
        form = new RequestInformationForm(container, std::nullopt, &window);
        form->setGeometry(0, 0, 1000, 880);
        window.show();
    }
    // Uses the same `std::nullopt` key the form was built with, so both refer to one form state. A
    // different key would read another instance.
    const TicketTemplateFormState& state() {
        return container.read(ticketTemplateFormProvider(std::nullopt)).state();
    }

    // Declaration order matters: the container's initializer uses `h.service` and `h.time`, so `h`
    // comes first. Destruction runs in reverse, so the window and its child form go before the
    // container they use.
    ApiHarness h;
    ProviderContainer container;
    QWidget window;
    RequestInformationForm* form = nullptr;
};

} // namespace

TEST(RequestInformationFormTest, TheNameReachesTheStateOnEveryKeystrokeAndIsNotRewritten) {
    RequestPage page;
    QStringList seen;
    // Sampling the state after each key shows that spaces are kept as typed, with no trimming
    // along the way.
    for (const QChar c : QStringLiteral(" Leave ")) {
        QTest::keyClicks(page.form->nameField()->lineEdit(), QString(c));
        seen << page.state().name;
    }
    EXPECT_EQ(seen, (QStringList{" ", " L", " Le", " Lea", " Leav", " Leave", " Leave "}));

    // Text flows from the field to the state only: setting the name from outside leaves the
    // field's text alone, so it cannot disturb someone typing.
    page.container.read(ticketTemplateFormProvider(std::nullopt)).setName("Other");
    EXPECT_EQ(page.form->nameField()->text(), " Leave ");
}

TEST(RequestInformationFormTest, KindRadiosExternalSwitchAndAttributeBuilderFollowTheState) {
    RequestPage page;
    // The pointers are fetched once and reused after the tap, so the radios have to survive a
    // state change rather than be rebuilt.
    const QList<CommonRadio<TicketTemplateKind>*> radios = page.form->kindRadios();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_TRUE(radios.at(0)->isSelected());
    tap(radios.at(1));
    EXPECT_EQ(page.state().kind, TicketTemplateKind::supportTicket);
    EXPECT_TRUE(radios.at(1)->isSelected());
    EXPECT_FALSE(radios.at(0)->isSelected());

    EXPECT_EQ(page.form->externalStatus()->text(), "Disabled");
    // The notice exists only while the switch is off; turning it on makes the accessor return
    // null.
    ASSERT_NE(page.form->externalNotice(), nullptr);
    tap(page.form->externalSwitch()->track());
    EXPECT_TRUE(page.state().isExternal);
    EXPECT_EQ(page.form->externalStatus()->text(), "Enabled");
    EXPECT_EQ(page.form->externalNotice(), nullptr);

    // The builder is present only while the box is ticked, so it is fetched again after each
    // toggle.
    EXPECT_EQ(page.form->builder(), nullptr);
    tap(page.form->attributeCheckBox());
    ASSERT_NE(page.form->builder(), nullptr);
    dropKind(page.form->builder()->dropArea(), Kind::multipleChoice);
    dropKind(page.form->builder()->dropArea(), Kind::inputTextField);
    const QStringList titles = cardTitles(page.form->builder());
    EXPECT_EQ(titles, (QStringList{"Multiple Choice", "Input Text Field"}));

    // Unticking takes the builder away but leaves both attributes in the state, which is why
    // ticking again brings back the same cards in the same order.
    tap(page.form->attributeCheckBox());
    EXPECT_EQ(page.form->builder(), nullptr);
    EXPECT_EQ(page.state().attributes.size(), 2) << "unticking keeps the fields";
    tap(page.form->attributeCheckBox());
    ASSERT_NE(page.form->builder(), nullptr);
    EXPECT_EQ(cardTitles(page.form->builder()), titles);

    // Removing a card writes through to the form state, taking the two attributes down to one.
    tap(page.form->builder()->cards().at(0)->removeButton());
    EXPECT_EQ(page.state().attributes.size(), 1);
}
