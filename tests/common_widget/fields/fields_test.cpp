/*
 * Drives the text, phone, search and digit-cell fields the way a user does, with simulated keys,
 * clicks and a paste, then reads back their text, their reports and in one test their painted
 * pixels. Callbacks connected before the first key gather the reports, so a list shows what was
 * reported and in which order. The search and digit-cell fixtures hand their field a virtual
 * clock, so debounce and reveal delays pass when a test advances it, without real waiting. Within
 * a test the steps build on each other, since text, pending reports and lists carry over.
 */
#include "common_widget/fields/common_otp_field.h"
#include "common_widget/fields/common_phone_field.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"

#include "framework/async/virtual_time_source.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

TEST(CommonTextFieldTest, FixedSingleLineLayoutAndPadding) {
    CommonTextField field;
    field.setFieldHeight(40);
    EXPECT_TRUE(field.isFixedSingleLine());
    const QMargins pad = field.contentPadding();
    EXPECT_EQ(pad.left(), 12);
    EXPECT_GT(pad.top(), 0);
    field.show();
    // The height is measured on the editor's parent, the box that takes the 40, not on the line
    // edit itself.
    EXPECT_EQ(field.lineEdit()->parentWidget()->height(), 40);

    // A line box taller than the height gives no negative padding.
    field.setFieldHeight(10);
    EXPECT_EQ(field.contentPadding().top(), 0);

    // Several lines are never fixed single-line.
    CommonTextField multi;
    multi.setFieldHeight(40);
    multi.setMaxLines(3);
    EXPECT_FALSE(multi.isFixedSingleLine());
    // With several lines a plain text editor stands in place of the line edit, so lineEdit() gives
    // null and a caller has to pick the accessor by mode.
    EXPECT_EQ(multi.lineEdit(), nullptr);
    ASSERT_NE(multi.plainTextEdit(), nullptr);
}

TEST(CommonTextFieldTest, DefaultKeyboardActionFollowsLines) {
    struct Case {
        std::optional<int> maxLines;
        std::optional<TextInputAction> explicitAction;
        TextInputAction expected;
    };
    // With no explicit action the line count decides: one line gives next, no limit gives newline.
    // An explicit action wins in both modes.
    const QList<Case> cases = {
        {1, std::nullopt, TextInputAction::next},
        {std::nullopt, std::nullopt, TextInputAction::newline},
        {1, TextInputAction::done, TextInputAction::done},
        {std::nullopt, TextInputAction::search, TextInputAction::search},
    };
    for (const Case& c : cases) {
        CommonTextField field;
        field.setMaxLines(c.maxLines);
        field.setTextInputAction(c.explicitAction);
        EXPECT_EQ(field.textInputAction(), c.expected);
    }
}

// Going to four lines swaps a QLineEdit for a QPlainTextEdit, so a hint set earlier must be
// carried over and one set later must reach the new editor. No accessible name is set here; the
// field takes it from the hint.
TEST(CommonTextFieldTest, AHintAndNameGivenBeforeTurningMultiLineStay) {
    // Either way round: the editor that ends up in the field shows the hint and is named.
    for (const bool hintFirst : {true, false}) {
        SCOPED_TRACE(hintFirst ? "hint first" : "lines first");
        CommonTextField field;
        if (hintFirst) {
            field.setHintText(QStringLiteral("Enter Note here"));
            field.setMaxLines(4);
        } else {
            field.setMaxLines(4);
            field.setHintText(QStringLiteral("Enter Note here"));
        }
        ASSERT_NE(field.plainTextEdit(), nullptr);
        EXPECT_EQ(field.plainTextEdit()->placeholderText(), QStringLiteral("Enter Note here"));
        EXPECT_EQ(field.plainTextEdit()->accessibleName(), QStringLiteral("Enter Note here"));
    }
}

TEST(CommonTextFieldTest, AFieldTurnedMultiLineWhileShownDrawsItsHintOnce) {
    // The same hint in a field built multi-line and in one turned multi-line on screen: the
    // hint must be drawn alike, with no second one left by the editor it replaced.
    const QColor hintColor(0xE0, 0x10, 0x10);
    // Both fields come from here with equal hint, colour and width, which leaves the order of
    // showing and turning multi-line as the difference under test.
    const auto hinted = [&] {
        auto field = std::make_unique<CommonTextField>();
        field->setHintText(QStringLiteral("Enter Note here"));
        field->setHintStyle(14, hintColor);
        field->setFixedWidth(300);
        return field;
    };
    auto built = hinted();
    built->setMaxLines(4);
    built->show();
    auto turned = hinted();
    turned->show();
    // Handles the pending show events first, so the change to four lines meets a field already on
    // screen. The second call lets the new editor settle before the grab.
    QApplication::processEvents();
    turned->setMaxLines(4);
    QApplication::processEvents();
    built->adjustSize();
    turned->adjustSize();
    // The ink boxes are in widget coordinates, so comparing them makes sense for equal sizes
    // alone; a mismatch stops the test here.
    ASSERT_EQ(turned->size(), built->size());
    // The hint's ink: how much of it and where (the focus ring may differ, the hint may not).
    struct Ink {
        int pixels = 0;
        QRect box;
    };
    const auto hintInk = [&](const QImage& image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts the solid core of the letters. The hint colour (224, 16, 16) passes,
                // while a half-covered edge pixel over white, about (240, 136, 136), fails the
                // green and blue limits.
                if (c.red() > 150 && c.green() < 120 && c.blue() < 120) {
                    ++ink.pixels;
                    // A default QRect is null and uniting with it gives the other rectangle, so
                    // the first matching pixel starts the box.
                    ink.box |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    };
    const Ink once = hintInk(built->grab().toImage());
    const Ink shown = hintInk(turned->grab().toImage());
    // Two fields without any hint would match each other too, so some ink is required first.
    EXPECT_GT(once.pixels, 0);
    EXPECT_EQ(shown.pixels, once.pixels);
    EXPECT_EQ(shown.box, once.box);
}

TEST(CommonTextFieldTest, ErrorsFromFlagAndValidator) {
    CommonTextField field;
    field.show();
    field.setShowError(true);
    EXPECT_FALSE(field.hasError()) << "showError without a text shows nothing";
    field.setErrorText("Required");
    EXPECT_EQ(field.shownError(), "Required");
    field.setShowError(false);
    EXPECT_FALSE(field.hasError());

    // An empty string from the validator means the text is valid; any other string is the message
    // to show.
    field.setValidator(
        [](const QString& t) { return t.isEmpty() ? QString("Enter a name") : QString(); });
    EXPECT_FALSE(field.validate());
    // Takes the last QLabel in child order as the error label, so a label added to the field after
    // it would break this lookup.
    auto* error = field.findChildren<QLabel*>().last();
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), "Enter a name");
    QTest::keyClicks(field.lineEdit(), "Aung");
    // The label is checked after a second validate(), so this test does not settle whether typing
    // alone hides the message.
    EXPECT_TRUE(field.validate());
    EXPECT_FALSE(error->isVisible());
}

TEST(CommonTextFieldTest, ReportsEditsAndSubmitsThroughCallerFormatters) {
    CommonTextField field;
    field.setInputFormatters({std::make_shared<LengthLimitingTextInputFormatter>(3)});
    field.show();
    QStringList changes;
    QStringList submits;
    QObject::connect(&field, &CommonTextField::changed, [&](const QString& t) { changes << t; });
    QObject::connect(&field, &CommonTextField::submitted, [&](const QString& t) { submits << t; });
    // The limit of 3 refuses the fourth key, and Return then submits the text the field holds, not
    // all that was typed.
    QTest::keyClicks(field.lineEdit(), "abcd");
    EXPECT_EQ(field.text(), "abc");
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submits, QStringList{"abc"});
    field.setText("zz");
    EXPECT_EQ(changes.last(), "abc") << "setText is not a user edit";
}

TEST(CommonPhoneFieldTest, RefusesNonDigitsAndTheEleventhDigit) {
    CommonPhoneField phone;
    phone.show();
    QString last;
    QObject::connect(&phone, &CommonPhoneField::changed, [&](const QString& t) { last = t; });
    // The keys hold twelve digits. The letter and the dash are dropped, the first ten digits fill
    // the field, and the closing 0 and 1 are refused.
    QTest::keyClicks(phone.lineEdit(), "91a2-345678901");
    EXPECT_EQ(phone.text(), "9123456789");
    EXPECT_EQ(last, "9123456789");
    EXPECT_EQ(phone.lineEdit()->placeholderText(), "9123456789");
}

class SearchFieldTest : public ::testing::Test {
protected:
    // Declared before the field, which is given its address: members are destroyed in reverse
    // order, so the clock outlives the field that uses it.
    VirtualTimeSource time;
    CommonSearchField field{nullptr, &time};
    QStringList changes;
    QStringList submits;
    int clears = 0;

    void SetUp() override {
        field.setOnChanged([this](const QString& t) { changes << t; });
        field.show();
    }
    // The clock moves after every key, the last one included, so on return gapMs has already
    // passed since the final edit.
    void typeSpaced(const QString& text, int gapMs) {
        for (const QChar c : text) {
            QTest::keyClicks(field.lineEdit(), QString(c));
            time.advance(gapMs);
        }
    }
};

TEST_F(SearchFieldTest, DebounceReportsTheLastEditOnce) {
    field.setDebounce(std::chrono::milliseconds(400));
    // Keys fall at 0, 100 and 200 ms and the clock then stands at 300. Each key restarts the 400
    // ms wait, so the report is due at 600, not at 400.
    typeSpaced("abc", 100);
    EXPECT_TRUE(changes.isEmpty());
    time.advance(299); // 399 ms after the last key
    EXPECT_TRUE(changes.isEmpty());
    time.advance(1);
    EXPECT_EQ(changes, QStringList{"abc"});
    time.advance(2000);
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(SearchFieldTest, SubmitAndClearCancelThePendingReport) {
    field.setDebounce(std::chrono::milliseconds(400));
    field.setOnSubmitted([this](const QString& t) { submits << t; });
    // Here the caller's handler empties the text, and it does so through setText, which must not
    // start a new report.
    field.setOnClear([this] {
        ++clears;
        field.setText(QString());
    });
    EXPECT_FALSE(field.showsResetIcon()) << "empty text shows the search icon";
    typeSpaced("abc", 100);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    time.advance(1000);
    EXPECT_EQ(submits, QStringList{"abc"});
    EXPECT_TRUE(changes.isEmpty());

    ASSERT_TRUE(field.showsResetIcon());
    // Return has already dropped the first pending report, so a fresh edit is needed to give the
    // reset button something to cancel.
    QTest::keyClicks(field.lineEdit(), "d");
    QTest::mouseClick(field.resetButton(), Qt::LeftButton);
    time.advance(1000);
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(field.showsResetIcon());
}

TEST_F(SearchFieldTest, WithoutDebounceEveryEditIsReported) {
    // The clock is not advanced in this test, so both reports must come while the key itself is
    // handled.
    QTest::keyClicks(field.lineEdit(), "ab");
    EXPECT_EQ(changes, (QStringList{"a", "ab"}));
    EXPECT_EQ(field.lineEdit()->placeholderText(), "Search");
}

TEST(CommonOtpFieldTest, CellSizeFollowsWidth) {
    struct Case {
        qreal width;
        qreal expected;
    };
    // Forty is taken off the width and the rest shared by six cells, within 36 to 50: 300 gives
    // 43.33, 200 would give 26.67 and is raised to 36, 500 would give 76.67 and is cut to 50.
    // Infinity ends at the upper bound as well.
    const QList<Case> cases = {
        {300, 260.0 / 6}, {200, 36}, {500, 50}, {std::numeric_limits<qreal>::infinity(), 50}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CommonOtpField::resolveCellSize(c.width), c.expected, 0.01) << c.width;
    }
}

class OtpFieldTest : public ::testing::Test {
protected:
    VirtualTimeSource time;
    CommonOtpField otp{nullptr, &time};
    QStringList changes;
    QStringList completions;

    void SetUp() override {
        QObject::connect(&otp, &CommonOtpField::changed,
                         [this](const QString& t) { changes << t; });
        QObject::connect(&otp, &CommonOtpField::completed,
                         [this](const QString& t) { completions << t; });
        otp.resize(400, 60);
        otp.show();
        otp.activateWindow();
        // Keyboard focus needs an active window, so setFocus() waits for it. A failure here skips
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otp));
        otp.input()->setFocus();
    }
};

TEST_F(OtpFieldTest, PastedCodeKeepsItsFirstSixDigits) {
    // Filtering must come before cutting: the first six characters of "1234 567-8" hold just five
    // digits, yet six are expected.
    const QList<QPair<QString, QString>> cases = {
        {"12 34-56", "123456"}, {"1234 567-8", "123456"}, {"ab12cd", "12"}};
    for (const auto& [pasted, expected] : cases) {
        otp.clear();
        // Emptied for each row so that the count below is 1 for a full code and 0 for a partial
        // one. The list of changes runs on through all rows.
        completions.clear();
        QApplication::clipboard()->setText(pasted);
        otp.input()->paste();
        EXPECT_EQ(otp.text(), expected) << pasted.toStdString();
        EXPECT_EQ(otp.input()->cursorPosition(), expected.size());
        EXPECT_EQ(completions.size(), expected.size() == 6 ? 1 : 0);
    }
    EXPECT_EQ(changes.last(), "12");
}

TEST_F(OtpFieldTest, TypingIgnoresLettersAndMovesTheFocusedCell) {
    otp.setHintCharacter("X");
    QTest::keyClicks(otp.input(), "1a 2");
    EXPECT_EQ(otp.text(), "12");
    // The focused cell is the next one to fill, index 2 after two digits. With all six filled it
    // stays on the last cell, 5, instead of moving to 6.
    EXPECT_EQ(otp.focusedCell(), 2);
    EXPECT_EQ(otp.cellContent(0), "1");
    EXPECT_EQ(otp.cellContent(3), "X");
    QTest::keyClick(otp.input(), Qt::Key_Backspace);
    EXPECT_EQ(otp.text(), "1");
    // Starts from "1", so the 6 fills the last cell and the 7 is refused, without a second
    // completion.
    QTest::keyClicks(otp.input(), "234567");
    EXPECT_EQ(otp.text(), "123456");
    EXPECT_EQ(otp.focusedCell(), 5);
    EXPECT_EQ(completions, QStringList{"123456"});
    // Refused keys leave no entry here; the second "1" comes from Backspace.
    EXPECT_EQ(changes, (QStringList{"1", "12", "1", "12", "123", "1234", "12345", "123456"}));
}

TEST_F(OtpFieldTest, ObscuredDigitIsRevealedBriefly) {
    otp.setObscureText(true);
    otp.setRevealLastDigit(true);
    QTest::keyClicks(otp.input(), "12");
    // The first digit is hidden as soon as the second is typed, with no time passed; the newest
    // digit waits for the clock.
    EXPECT_EQ(otp.cellContent(0), "•");
    EXPECT_EQ(otp.cellContent(1), "2");
    time.advance(500);
    EXPECT_EQ(otp.cellContent(1), "•");
}
