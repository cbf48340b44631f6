/*
 * Tests the type-ahead field: when it asks for suggestions, which answer it shows, and how a
 * choice is reported. Typed text goes through a 300 ms wait into a callback returning a coroutine,
 * and its result becomes rows or a single message. All waiting runs on a VirtualTimeSource that
 * the test moves by hand, so the timings are exact and no real time passes. The fixture logs the
 * texts asked for and the ids picked, along with whether the list was open at the moment of the
 * report.
 */
#include "common_widget/type_ahead/common_type_ahead.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "core/types/api_message_exception.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Fruit {
    QString id;
    QString name;
};

// The names give each query a known number of matches, ignoring case: "a" finds all three, "ap"
// finds Apple and Apricot, "apr" finds Apricot, and "zz" finds none.
const QList<Fruit> kFruits = {{"1", "Apple"}, {"2", "Apricot"}, {"3", "Banana"}};

QList<Fruit> fruitsMatching(const QString& text) {
    QList<Fruit> out;
    for (const Fruit& f : kFruits) {
        if (f.name.contains(text, Qt::CaseInsensitive)) {
            out << f;
        }
    }
    return out;
}

// Answers after `delayMs` of virtual time, like a server would.
QCoro::Task<QList<Fruit>> answerLater(TimeSource* time, std::int64_t delayMs, QString text) {
    // The text is a by-value parameter, so the coroutine keeps its own copy across this
    // suspension; a reference to the caller's string could dangle by the time it resumes.
    co_await delay(*time, delayMs);
    co_return fruitsMatching(text);
}

QCoro::Task<QList<Fruit>> failWith(std::exception_ptr error) {
    // The co_return below is never reached, but it is what makes the function a coroutine. The
    // exception is therefore stored in the task and surfaces when the task is awaited, instead of
    // being thrown at the call.
    std::rethrow_exception(error);
    co_return QList<Fruit>();
}

QCoro::Task<QList<Fruit>> answerNow(QString text) {
    co_return fruitsMatching(text);
}

// A type-ahead in a shown window, asked through `callback`, counting its calls.
class TypeAheadTest : public ::testing::Test {
protected:
    // Wraps the given callback so that each text is logged before it is passed on. A test that
    // calls this again must delete the previous field first, as the window would otherwise hold
    // both.
    void build(std::function<QCoro::Task<QList<Fruit>>(const QString&)> callback) {
        window.resize(600, 500);
        field = new CommonTypeAhead<Fruit>(
            [this, callback](const QString& text) {
                asked << text;
                return callback(text);
            },
            [](const Fruit& f) { return new QLabel(f.name); },
            [this](const Fruit& f) {
                // Read inside the report itself, because a check made after the click could not
                // tell whether the list closed before or after the item was reported.
                openWhenReported << field->isSuggestionsOpen();
                picked << f.id;
            },
            &window, &time);
        field->setGeometry(20, 20, 300, 48);
        field->show();
        window.show();
    }
    void type(const QString& text) { QTest::keyClicks(field->lineEdit(), text); }
    QStringList rowTexts() const {
        QStringList out;
        for (QWidget* row : field->rows()) {
            out << row->findChild<QLabel*>()->text();
        }
        return out;
    }

    QWidget window;
    VirtualTimeSource time;
    CommonTypeAhead<Fruit>* field = nullptr;
    QStringList asked;
    QStringList picked;
    QList<bool> openWhenReported;
};

} // namespace

TEST_F(TypeAheadTest, AsksOnce300MsAfterTheLastKeystroke) {
    build(answerNow);
    // The keys fall at 0, 200 and 400 ms and the loop ends at 600, so each key restarts the wait
    // before it runs out. Adding 99 makes 299 ms since the last key, which is still too early, and
    // one more reaches 300.
    for (const QChar c : QStringLiteral("apr")) {
        type(QString(c));
        time.advance(200);
    }
    EXPECT_TRUE(asked.isEmpty());
    time.advance(99);
    EXPECT_TRUE(asked.isEmpty());
    time.advance(1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("apr")});
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("Apricot")});
    // A long quiet spell must not repeat the question for a text that has already been answered.
    time.advance(5000);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(TypeAheadTest, ChoosingClosesTheListBeforeReportingTheItem) {
    build(answerNow);
    type(QStringLiteral("ap"));
    time.advance(300);
    ASSERT_EQ(rowTexts(), (QStringList{"Apple", "Apricot"}));
    // Row 1 is the second match, Apricot, whose id is 2.
    QTest::mouseClick(field->rows().at(1), Qt::LeftButton);
    EXPECT_EQ(picked, QStringList{QStringLiteral("2")});
    EXPECT_EQ(openWhenReported, QList<bool>{false});
    EXPECT_FALSE(field->isSuggestionsOpen());
}

TEST_F(TypeAheadTest, ArrowKeysHighlightAndEnterChooses) {
    build(answerNow);
    type(QStringLiteral("a"));
    time.advance(300);
    ASSERT_EQ(field->rows().size(), 3);
    // The first Down lands on row 0 and the second on row 1. Up then returns to row 0, so Enter
    // chooses Apple, id 1.
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(field->highlighted(), 1);
    QTest::keyClick(field->lineEdit(), Qt::Key_Up);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(picked, QStringList{QStringLiteral("1")});
    EXPECT_EQ(openWhenReported, QList<bool>{false});
}

TEST_F(TypeAheadTest, AnAnswerToAnOlderTextNeverReplacesTheNewerOne) {
    // "b" is slow to answer, "ba" fast: the late answer for "b" is dropped.
    build([this](const QString& text) {
        return answerLater(&time, text == QLatin1String("b") ? 1000 : 10, text);
    });
    type(QStringLiteral("b"));
    // "b" is asked at 300 ms and answers at 1300. "a" is typed at 300, so "ba" is asked at 600 and
    // answers at 610, which is where the next advance stops. The last advance runs to 1610, past
    // the late answer.
    time.advance(300);
    EXPECT_TRUE(field->isLoading());
    type(QStringLiteral("a"));
    time.advance(310);
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("Banana")});
    time.advance(1000);
    EXPECT_EQ(asked, (QStringList{"b", "ba"}));
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("Banana")});
    EXPECT_FALSE(field->isLoading());
}

TEST_F(TypeAheadTest, EmptyAndFailedAnswersShowOneRow) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<QList<Fruit>>(const QString&)> callback;
        CommonTypeAheadBase::Shown shown;
        QString text;
    };
    // An ApiMessageException carries text meant for the user and is shown as it is. Any other
    // exception gives the general "Failed to load", so "socket closed" does not reach the screen.
    const Case cases[] = {
        {"no match", answerNow, CommonTypeAheadBase::Shown::empty,
         QStringLiteral("No items found!")},
        {"server message",
         [](const QString&) {
             return failWith(std::make_exception_ptr(ApiMessageException("Behaviours are off.")));
         },
         CommonTypeAheadBase::Shown::error, QStringLiteral("Behaviours are off.")},
        {"no message",
         [](const QString&) {
             return failWith(std::make_exception_ptr(std::runtime_error("socket closed")));
         },
         CommonTypeAheadBase::Shown::error, QStringLiteral("Failed to load")},
    };
    for (const Case& c : cases) {
        asked.clear();
        delete field;
        build(c.callback);
        type(QStringLiteral("zz"));
        time.advance(300);
        EXPECT_EQ(field->shown(), c.shown) << c.name;
        // The message takes up a row in the box but is not a suggestion, so rows() stays empty and
        // there is nothing to choose.
        EXPECT_TRUE(field->rows().isEmpty()) << c.name;
        QStringList labels;
        for (QLabel* label : field->suggestionsBox()->findChildren<QLabel*>()) {
            labels << label->text();
        }
        EXPECT_EQ(labels, QStringList{c.text}) << c.name;
    }
}

TEST_F(TypeAheadTest, TheSuffixFollowsClearAndChevron) {
    struct Case {
        const char* name;
        bool onClear;
        bool clearOnly;
        bool chevron;
        bool showsClear;
        bool showsChevron;
    };
    // The clear button depends on a clear callback being set. The chevron needs its own flag, and
    // clearOnly hides it only when there is a clear button to take its place: in the third case
    // clearOnly is set without a callback, and the chevron stays.
    const Case cases[] = {
        {"clear only", true, true, true, true, false},
        {"clear and chevron", true, false, true, true, true},
        {"chevron alone", false, true, true, false, true},
        {"neither", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        delete field;
        build(answerNow);
        int clears = 0;
        if (c.onClear) {
            field->setOnClear([&clears] { ++clears; });
        }
        field->setClearOnly(c.clearOnly);
        field->setShowChevron(c.chevron);
        // Several turns of the event loop, since handling one event can post another, and the
        // positions are read below.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
        EXPECT_EQ(field->clearButton() != nullptr, c.showsClear) << c.name;
        EXPECT_EQ(field->chevron() != nullptr, c.showsChevron) << c.name;
        if (c.showsClear && c.showsChevron) {
            const QRect clear = field->clearButton()->geometry();
            // QRect::right() is the last pixel inside the rectangle, so the extra 1 is needed to
            // get the gap: with a right of 19 and a chevron starting at 25, the gap is 25 - 19 - 1
            // = 5.
            EXPECT_EQ(field->chevron()->geometry().left() - clear.right() - 1, 5) << c.name;
        }
        if (c.showsClear) {
            QTest::mouseClick(field->clearButton(), Qt::LeftButton);
            EXPECT_EQ(clears, 1) << c.name;
        }
    }
}

TEST_F(TypeAheadTest, TheSharedControllerAndTheFieldStayInStep) {
    build(answerNow);
    TextController controller;
    controller.setText(QStringLiteral("Banana"));
    // On attaching, the field takes over the text the controller already holds.
    field->setController(&controller);
    EXPECT_EQ(field->text(), QStringLiteral("Banana"));
    QStringList edits;
    field->setOnTextChanged([&edits](const QString& text) { edits << text; });
    // With everything selected, the first key replaces "Banana", so the edits are "A" and then
    // "Ap".
    field->lineEdit()->selectAll();
    type(QStringLiteral("Ap"));
    EXPECT_EQ(controller.text(), QStringLiteral("Ap"));
    EXPECT_EQ(edits, (QStringList{"A", "Ap"}));
    // A change from code shows in the field without asking for suggestions.
    controller.setText(QStringLiteral("Apple"));
    EXPECT_EQ(field->text(), QStringLiteral("Apple"));
    // Still two edits: setText on the controller updates the field but is not reported as typing.
    EXPECT_EQ(edits.size(), 2);
}
