/*
 * Checks the time dial and the date field through the keyboard and QAccessible. The dial reports
 * each change through valuePicked, whose second argument separates a moved hand from a final
 * choice, and its accessible name, value and range follow the current mode. The date field keeps
 * its hint as its name and gives the chosen date as its value.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/pickers/time_picker_dial.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TimeDialKeyboardTest, ArrowsMoveTheHandRoundTheFaceAndEnterPicksTheHours) {
    accessible_controls::install();
    TimePickerDial dial;
    dial.setValue(22);
    dial.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dial));
    EXPECT_NE(dial.focusPolicy() & Qt::TabFocus, 0);
    QSignalSpy picked(&dial, &TimePickerDial::valuePicked);
    // From 22, Up gives 23 and Right wraps to 0; Left then wraps back to 23. Each step sends a
    // signal with the flag false.
    QTest::keyClick(&dial, Qt::Key_Up);
    QTest::keyClick(&dial, Qt::Key_Right);
    EXPECT_EQ(dial.value(), 0) << "past 23 round to 0";
    QTest::keyClick(&dial, Qt::Key_Left);
    EXPECT_EQ(dial.value(), 23);
    ASSERT_EQ(picked.size(), 3);
    EXPECT_FALSE(picked.last().at(1).toBool()) << "moving is not picking";
    QTest::keyClick(&dial, Qt::Key_Return);
    ASSERT_EQ(picked.size(), 4);
    EXPECT_EQ(picked.last().at(0).toInt(), 23);
    EXPECT_TRUE(picked.last().at(1).toBool());

    // The mode goes first, since 58 is a minute but not an hour.
    dial.setMode(TimePickerDial::Mode::minutes);
    dial.setValue(58);
    QTest::keyClick(&dial, Qt::Key_PageUp);
    // PageUp moves by five: 58 + 5 = 63, which wraps at 60 to 3.
    EXPECT_EQ(dial.value(), 3);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&dial);
    EXPECT_EQ(face->role(), QAccessible::Dial);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Minute"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("3"));
    ASSERT_NE(face->valueInterface(), nullptr);
    EXPECT_EQ(face->valueInterface()->maximumValue().toInt(), 59);
}

// The interface is fetched once and read before and after the value is set, so the texts have to
// come from the field's present state and not from a copy.
TEST(DateFieldAccessibilityTest, TheFieldIsNamedByItsHintAndCarriesItsValue) {
    accessible_controls::install();
    CommonDatePicker field;
    field.setHintText(QStringLiteral("Due date"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&field);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Due date"));
    EXPECT_TRUE(box->text(QAccessible::Value).isEmpty());
    EXPECT_TRUE(box->state().hasPopup);
    field.setValue(QDate(2026, 3, 9));
    EXPECT_EQ(box->text(QAccessible::Value), QStringLiteral("09-03-2026"));
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Due date"));
}

} // namespace
