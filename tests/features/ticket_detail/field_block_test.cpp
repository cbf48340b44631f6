/*
 * Checks the block that renders one card per ticket field, both as a read-only display and as an
 * editable form. Shared field and answer tables feed the block through a lookup by key, and the
 * block hands edits back through two callbacks: one for text-like values, one for ticked options.
 * Whether either callback is given decides if the block is editable. The helpers find a card by
 * its key and reduce whatever control it holds to one string, so different controls can be
 * compared in the same way.
 */
#include "ticket_detail_fixture.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_block.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "shared/date_picker/custom_date_picker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using field_block::FieldCard;
using field_block::ReadOnlyValue;

namespace {

// A null label falls back to the key in capitals, so "date" becomes "DATE". An empty or blank
// label that is not null is kept as given, which the blank label case relies on.
RequestTicketField field(const QString& key, RequestTicketFieldType type, QStringList options = {},
                         const QString& label = QString()) {
    return RequestTicketField{.id = key,
                              .key = key,
                              .label = label.isNull() ? key.toUpper() : label,
                              .type = type,
                              .isRequired = false,
                              .sortOrder = 0,
                              .options = std::move(options)};
}

// One field of each type used here, keyed by the type's name, so a test can find its card without
// depending on positions.
const QList<RequestTicketField> kEveryType = {
    field("text", RequestTicketFieldType::text),
    field("textarea", RequestTicketFieldType::textarea),
    field("number", RequestTicketFieldType::number),
    field("date", RequestTicketFieldType::date),
    field("select", RequestTicketFieldType::select, {"Red", "Blue"}),
    field("radio", RequestTicketFieldType::radio, {"Yes", "No"}),
    field("checkbox", RequestTicketFieldType::checkbox, {"A", "B", "C"}),
    field("attachment", RequestTicketFieldType::attachment),
};

// An answer holds a single value first and a list of options second; the checkbox is the one entry
// using the list. "attachment" has no entry, which covers a field without an answer.
const QHash<QString, RequestTicketAnswer> kAnswers = {
    {"text", {"Laptop", {}}},
    {"textarea", {"Old one broke", {}}},
    {"number", {"3", {}}},
    {"date", {"2025-03-07", {}}},
    {"select", {"Blue", {}}},
    {"radio", {"No", {}}},
    {"checkbox", {QString(), {"A", "C"}}},
};

RequestTicketAnswer lookup(const QString& key) {
    // QHash::value() gives a default-constructed answer for a key that is not there, so unanswered
    // fields need no special case.
    return kAnswers.value(key);
}

// One callback call: the key of the field and the text or option that came with it. The defaulted
// comparison lets whole vectors of calls be checked at once, order included.
struct Reported {
    QString key;
    QString value;
    bool operator==(const Reported&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as Reported. A failed comparison then prints entries such as text=Laptops.
void PrintTo(const Reported& reported, std::ostream* out) {
    *out << reported.key.toStdString() << "=" << reported.value.toStdString();
}

// Gives the first card whose field has this key, or nullptr if there is none; callers that
// dereference the result directly must pass a key of the block's fields.
FieldCard* cardFor(const RequestTicketFieldBlock* block, const QString& key) {
    for (FieldCard* card : block->cards()) {
        if (card->field().key == key) {
            return card;
        }
    }
    return nullptr;
}

// Tries the known control types in turn and returns what the user would read from the one that
// matches. A control of another type, or a null one, gives "?", which stands out in a failed
// comparison where an empty string might pass for an empty value.
QString shownOf(QWidget* control) {
    if (auto* value = qobject_cast<ReadOnlyValue*>(control)) {
        return value->text();
    }
    if (auto* text = qobject_cast<CommonTextField*>(control)) {
        // An empty text field shows its hint, so the hint is what counts as shown.
        return text->text().isEmpty() ? text->hintText() : text->text();
    }
    if (auto* date = qobject_cast<CommonDatePicker*>(control)) {
        return date->shownText();
    }
    if (auto* select = qobject_cast<CommonSelectDropdown*>(control)) {
        return select->shownText();
    }
    if (auto* choices = qobject_cast<field_block::Choices*>(control)) {
        return choices->groupValue().value_or(QString());
    }
    if (auto* ticks = qobject_cast<field_block::Ticks*>(control)) {
        QStringList ticked;
        for (QWidget* box : ticks->boxes()) {
            // boxes() hands out plain QWidget pointers, so the cast relies on each being a
            // CommonCheckBox. The accessible name carries the option's text: with A and C ticked
            // the result is "A,C".
            if (static_cast<CommonCheckBox*>(box)->value()) {
                ticked << box->accessibleName();
            }
        }
        return ticked.join(",");
    }
    return QStringLiteral("?");
}

void clickCentre(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

TEST(RequestTicketFieldBlockTest, ReadOnlyShowsEachTypeAsTheRequestInformationCardDoes) {
    TicketDetailScreen s;
    // Both callbacks are empty, and that alone makes the block read-only; there is no separate
    // flag.
    auto* block = new RequestTicketFieldBlock(kEveryType, lookup, {}, {}, s.home);
    s.place(block, 900);
    ASSERT_TRUE(block->isReadOnly());
    struct Row {
        QString key;
        bool valueBox;
        QString shown;
    };
    // `valueBox` tells whether the type is drawn as a plain value or keeps its own control. The
    // stored date 2025-03-07 is expected in its display form, 07 Mar 2025, and the unanswered
    // attachment still shows its prompt.
    const std::vector<Row> rows = {
        {"text", true, "Laptop"},   {"textarea", true, "Old one broke"},
        {"number", true, "3"},      {"date", true, "07 Mar 2025"},
        {"select", true, "Blue"},   {"radio", false, "No"},
        {"checkbox", false, "A,C"}, {"attachment", false, "Attach File"},
    };
    for (const Row& row : rows) {
        FieldCard* card = cardFor(block, row.key);
        ASSERT_NE(card, nullptr) << row.key.toStdString();
        // Comparing the cast with the flag checks both directions: a value box where none belongs
        // fails as well as a missing one.
        EXPECT_EQ(qobject_cast<ReadOnlyValue*>(card->control()) != nullptr, row.valueBox)
            << row.key.toStdString();
        EXPECT_EQ(shownOf(card->control()), row.shown) << row.key.toStdString();
    }
    // Every value is 330 wide on desktop but the textarea, which takes the card's width.
    EXPECT_EQ(cardFor(block, "text")->control()->width(), FieldCard::kDesktopWidth);
    EXPECT_EQ(cardFor(block, "textarea")->control()->width(), cardFor(block, "textarea")->width());
}

TEST(RequestTicketFieldBlockTest, ReadOnlyIgnoresClicksOnTicksAndRadios) {
    TicketDetailScreen s;
    int reports = 0;
    auto* block = new RequestTicketFieldBlock(kEveryType, lookup, {}, {}, s.home);
    s.place(block, 900);
    auto* ticks = qobject_cast<field_block::Ticks*>(cardFor(block, "checkbox")->control());
    auto* choices = qobject_cast<field_block::Choices*>(cardFor(block, "radio")->control());
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(choices, nullptr);
    // Index 1 is option B and index 0 of the radio is "Yes". Had the clicks been honoured, the
    // controls would show "A,B,C" and "Yes".
    clickCentre(static_cast<CommonCheckBox*>(ticks->boxes().at(1))->box());
    clickCentre(choices->buttons().at(0)->findChild<CommonInkWell*>());
    EXPECT_EQ(shownOf(ticks), "A,C");
    EXPECT_EQ(shownOf(choices), "No");
    EXPECT_EQ(reports, 0);
}

// Edits the fields one after another and checks at the end the full list of reports. The order of
// the edits matters, since the expected vector lists the calls in the order they were made.
TEST(RequestTicketFieldBlockTest, EditableReportsEachTypesChangeUnderItsKey) {
    TicketDetailScreen s;
    std::vector<Reported> texts;
    std::vector<Reported> toggles;
    auto* block = new RequestTicketFieldBlock(
        kEveryType, lookup,
        [&texts](const QString& key, const QString& text) {
            texts.push_back({key, text});
        },
        [&toggles](const QString& key, const QString& option) {
            toggles.push_back({key, option});
        },
        s.home);
    s.place(block, 900);
    ASSERT_FALSE(block->isReadOnly());

    auto* text = qobject_cast<CommonTextField*>(cardFor(block, "text")->control());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Laptop");
    EXPECT_EQ(text->width(), FieldCard::kDesktopWidth);
    text->lineEdit()->setFocus();
    // Moves the cursor to the end without selecting, so the typed letter is appended: "Laptop"
    // becomes "Laptops". With one key typed there is one report, carrying the whole new text
    // rather than the letter.
    text->lineEdit()->end(false);
    QTest::keyClicks(text->lineEdit(), "s");
    auto* number = qobject_cast<CommonTextField*>(cardFor(block, "number")->control());
    number->lineEdit()->end(false);
    QTest::keyClicks(number->lineEdit(), "0");
    auto* area = qobject_cast<CommonTextField*>(cardFor(block, "textarea")->control());
    ASSERT_NE(area->plainTextEdit(), nullptr);
    // While editable the textarea has its own fixed width, unlike the read-only one, which fills
    // the card.
    EXPECT_EQ(area->width(), FieldCard::kTextareaWidth);
    EXPECT_EQ(area->hintText(), "Enter description");
    area->plainTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(area->plainTextEdit(), "!");

    auto* radio = qobject_cast<field_block::Choices*>(cardFor(block, "radio")->control());
    // A radio choice is a single value, so it is reported through the text callback; the checkbox
    // below goes through the toggle callback.
    clickCentre(radio->buttons().at(0)->findChild<CommonInkWell*>());
    auto* ticks = qobject_cast<field_block::Ticks*>(cardFor(block, "checkbox")->control());
    clickCentre(static_cast<CommonCheckBox*>(ticks->boxes().at(1))->box());

    auto* date = qobject_cast<CommonDatePicker*>(cardFor(block, "date")->control());
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->value(), QDate(2025, 3, 7));
    clickCentre(date);
    // The dialog may open only after the event loop has run, so the test waits for it before
    // asking for the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&s] { return s.shown<CustomDatePickerDialog>() != nullptr; }));
    auto* dialog = s.shown<CustomDatePickerDialog>();
    dialog->calendar()->setSelectedDate(QDate(2026, 1, 9));
    dialog->confirmButton()->click();
    // The radio's report is last in `texts` until the date arrives, so the key of the last entry
    // shows when the dialog's result has come through. The earlier edits also guarantee that
    // back() has an element.
    ASSERT_TRUE(QTest::qWaitFor([&texts] { return texts.back().key == "date"; }));
    // A click on the icon of a filled picker clears it instead of opening the dialog: an empty
    // string is reported and the hint comes back.
    QTest::mouseClick(date, Qt::LeftButton, {}, date->iconRect().center());
    EXPECT_EQ(date->shownText(), "Select Due Date");

    EXPECT_EQ(texts, (std::vector<Reported>{{"text", "Laptops"},
                                            {"number", "30"},
                                            {"textarea", "Old one broke!"},
                                            {"radio", "Yes"},
                                            {"date", "2026-01-09"},
                                            {"date", ""}}));
    EXPECT_EQ(toggles, (std::vector<Reported>{{"checkbox", "B"}}));
}

// The stored answer "Z9" is missing from the options X1 and X2, yet the select must show it rather
// than fall back to its hint, or the user would take the field for unanswered.
TEST(RequestTicketFieldBlockTest, ASelectShowsAnAnswerThatIsNotAmongItsOptions) {
    TicketDetailScreen s;
    const QList<RequestTicketField> fields = {
        field("model", RequestTicketFieldType::select, {"X1", "X2"})};
    auto* block = new RequestTicketFieldBlock(
        fields,
        [](const QString&) {
            return RequestTicketAnswer{"Z9", {}};
        },
        [](const QString&, const QString&) {}, {}, s.home);
    s.place(block);
    auto* select = qobject_cast<CommonSelectDropdown*>(block->cards().first()->control());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->shownText(), "Z9");
    EXPECT_EQ(select->hint(), "Select Option");
}

// Only the toggle callback is given. Typing and choosing a radio then have no receiver and must
// pass quietly, while the tick is still reported.
TEST(RequestTicketFieldBlockTest, OneCallbackMakesItEditableAndTheOtherControlsDoNothing) {
    TicketDetailScreen s;
    std::vector<Reported> toggles;
    auto* block = new RequestTicketFieldBlock(
        kEveryType, lookup, {},
        [&toggles](const QString& key, const QString& option) {
            toggles.push_back({key, option});
        },
        s.home);
    s.place(block, 900);
    EXPECT_FALSE(block->isReadOnly());
    auto* text = qobject_cast<CommonTextField*>(cardFor(block, "text")->control());
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text->lineEdit(), "x");
    auto* radio = qobject_cast<field_block::Choices*>(cardFor(block, "radio")->control());
    clickCentre(radio->buttons().at(0)->findChild<CommonInkWell*>());
    auto* ticks = qobject_cast<field_block::Ticks*>(cardFor(block, "checkbox")->control());
    clickCentre(static_cast<CommonCheckBox*>(ticks->boxes().at(0))->box());
    // A was ticked in the answers, so this click removes it, and the report names the option just
    // as it does when one is added. The receiver has to work out the direction itself.
    EXPECT_EQ(toggles, (std::vector<Reported>{{"checkbox", "A"}}));
}

TEST(RequestTicketFieldBlockTest, EdgeCasesOfLabelsDatesAndNarrowWindows) {
    // A narrower screen than the default, which switches the read-only values from the fixed width
    // to the card's.
    TicketDetailScreen s(800);
    const QList<RequestTicketField> fields = {
        field("blank", RequestTicketFieldType::text, {}, QStringLiteral("   ")),
        field("when", RequestTicketFieldType::date, {}, QStringLiteral("When")),
        field("empty", RequestTicketFieldType::text, {}, QStringLiteral("Empty")),
        field("notes", RequestTicketFieldType::textarea, {}, QStringLiteral("Notes")),
    };
    // "empty" and "notes" have no answer, and "next week" is not a date, so each fallback is
    // reached through the same lookup.
    const QHash<QString, RequestTicketAnswer> answers = {{"when", {"next week", {}}},
                                                         {"blank", {"kept", {}}}};
    auto* readOnly = new RequestTicketFieldBlock(
        fields, [&answers](const QString& key) { return answers.value(key); }, {}, {}, s.home);
    s.place(readOnly, 700);
    // A label of spaces only creates no label widget, so callers must expect label() to be null.
    EXPECT_EQ(readOnly->cards().at(0)->label(), nullptr);
    EXPECT_EQ(shownOf(readOnly->cards().at(0)->control()), "kept");
    // Read-only text keeps a date that does not parse as it was stored; a missing answer becomes a
    // dash.
    EXPECT_EQ(shownOf(readOnly->cards().at(1)->control()), "next week");
    EXPECT_EQ(shownOf(readOnly->cards().at(2)->control()), "—");
    // Narrow windows give values the card's width.
    EXPECT_EQ(readOnly->cards().at(2)->control()->width(), readOnly->cards().at(2)->width());

    auto* editable = new RequestTicketFieldBlock(
        fields, [&answers](const QString& key) { return answers.value(key); },
        [](const QString&, const QString&) {}, {}, s.home);
    s.place(editable, 700);
    // The editable textarea keeps its fixed width even in the narrow window.
    EXPECT_EQ(editable->cards().at(3)->control()->width(), FieldCard::kTextareaWidth);
    auto* when = qobject_cast<CommonDatePicker*>(editable->cards().at(1)->control());
    // The picker cannot hold "next week" as a date, so it has no value and shows its hint,
    // although the read-only block shows the stored text.
    EXPECT_FALSE(when->value().has_value());
    EXPECT_EQ(when->shownText(), "Select Due Date");
    EXPECT_EQ(editable->cards().at(1)->label()->text(), "When");
}
