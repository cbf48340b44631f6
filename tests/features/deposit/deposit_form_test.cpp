/*
 * Drives the deposit checkout page through its widgets and compares what they show with the shared
 * draft. Each test opens a page with openCheckout(), acts by clicks, keystrokes, file drops or the
 * checkout notifier, and reads the outcome from the summary card, the pickers and draft(). Results
 * that depend on a backend reply are awaited with until(). Amounts, preset clicks and slip
 * refusals are asserted right after the action, so moving that handling behind an asynchronous
 * step would break these tests.
 */
#include "deposit_screens_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/offered/deposit_amount_preset_grid.h"
#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/offered/deposit_summary_card.h"
#include "features/deposit/presentation/widgets/bank_provider_chip.h"
#include "features/deposit/presentation/widgets/deposit_bank_picker.h"

#include "utils/format/util_date_time_parser.h"

#include <QLineEdit>

namespace {

class DepositFormTest : public DepositScreensTest {
public:
    // Returns the text as displayed, so the thousands separators and the Ks suffix are part of
    // what the tests compare. With no amount the line reads "-".
    QString summaryAmount(DepositCheckoutPage* page) {
        return page->summaryCard()->amountLine()->valueText()->text();
    }
    // Replaces the field's content with real key events, so the field's own filtering and edit
    // signals run for each character. Setting the text from code would not emit QLineEdit's
    // textEdited.
    void type(DepositCheckoutPage* page, const QString& text) {
        QLineEdit* line = page->amountGrid()->customField()->lineEdit();
        line->setFocus();
        line->selectAll();
        // With everything selected, one Backspace removes the old amount. Without this step the
        // new digits would be added to those of the previous case.
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    // Finds the chip by the position of its amount in presets(), so the chips must stay in the
    // same order as that list. An amount that is not a preset gives index -1, for which value()
    // returns a null button.
    QAbstractButton* preset(DepositCheckoutPage* page, qint64 amount) {
        const QList<qint64>& amounts = DepositAmountPresetGrid::presets();
        return page->amountGrid()->chips().value(int(amounts.indexOf(amount)));
    }
};

} // namespace

TEST_F(DepositFormTest, ATypedAmountShowsItsRangeAndTheSummaryItsAmount) {
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    // A null message means that the error must be hidden. The rows stand on both sides of both
    // limits: 999 is refused and 1,000 accepted, 10,000,000 accepted and 10,000,001 refused. A
    // refused amount still reaches the summary. "000" and the 25-digit number, which is longer
    // than a qint64 can hold, count as no amount and show "-" without a message.
    const struct {
        const char* typed;
        const char* message;
        const char* amount;
    } cases[] = {
        {"999", "The minimum top-up is 1,000 Ks.", "999 Ks"},
        {"1000", nullptr, "1,000 Ks"},
        {"10000000", nullptr, "10,000,000 Ks"},
        {"10000001", "The maximum top-up is 10,000,000 Ks.", "10,000,001 Ks"},
        {"000", nullptr, "-"},
        {"1234567890123456789012345", nullptr, "-"},
        // Letters pasted or typed are dropped by the field.
        {"12a5b00 Ks", nullptr, "12,500 Ks"},
    };
    // One page serves all the rows, so each row also proves that the one before left nothing
    // behind: typing 1000 after 999 has to hide the minimum message again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(page, QString::fromLatin1(c.typed));
        QLabel* error = page->amountGrid()->errorText();
        EXPECT_EQ(error->isVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(error->text(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(summaryAmount(page), QString::fromUtf8(c.amount));
        EXPECT_EQ(page->summaryCard()->totalText()->text(), QString::fromUtf8(c.amount));
        // A typed amount stays apart from the preset choice in the draft and must not select a
        // chip.
        EXPECT_FALSE(draft().selectedPreset);
    }
}

TEST_F(DepositFormTest, PresetsToggleAndPickingOneEmptiesTheTypedAmount) {
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    // preset() matches chips to amounts by position, so the count is asserted before the first
    // lookup.
    ASSERT_EQ(page->amountGrid()->chips().size(), 11);
    EXPECT_EQ(page->amountGrid()->columns(), 4);
    EXPECT_EQ(preset(page, 50000)->text(), QStringLiteral("50,000 Ks"));
    EXPECT_EQ(summaryAmount(page), QStringLiteral("-"));

    preset(page, 50000)->click();
    EXPECT_TRUE(preset(page, 50000)->isChecked());
    EXPECT_EQ(summaryAmount(page), QStringLiteral("50,000 Ks"));
    // A second click on the same chip takes the choice back, which an exclusive QButtonGroup would
    // not allow.
    preset(page, 50000)->click();
    EXPECT_FALSE(preset(page, 50000)->isChecked());
    EXPECT_EQ(summaryAmount(page), QStringLiteral("-"));

    // Preset and typed amount displace each other in both directions. Typing 5 unchecks 300,000
    // and raises the error, as 5 is below 1,000; picking 1,000,000 then empties the field and
    // hides the error with it.
    preset(page, 300000)->click();
    type(page, QStringLiteral("5"));
    EXPECT_FALSE(preset(page, 300000)->isChecked());
    EXPECT_TRUE(page->amountGrid()->errorText()->isVisible());
    preset(page, 1000000)->click();
    EXPECT_EQ(page->amountGrid()->customField()->text(), QString());
    EXPECT_FALSE(page->amountGrid()->errorText()->isVisible());
    EXPECT_EQ(summaryAmount(page), QStringLiteral("1,000,000 Ks"));
}

TEST_F(DepositFormTest, TheFirstBankIsChosenOnceTheListArrivesAndAChoiceIsKept) {
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->summaryCard()->bankLine()->valueText()->text(), QStringLiteral("-"));
    ASSERT_TRUE(until([&] { return page->bankPicker()->chips().size() == 3; }));
    // Bank transfers only, in the server's order; the first chosen.
    QStringList names;
    for (BankProviderChip* chip : page->bankPicker()->chips()) {
        names << chip->provider().name;
        // The chip widget is wider than the chip it draws, since the glow takes extra room on its
        // left and right.
        EXPECT_EQ(chip->width(), DepositBankPicker::desktopChipWidth + 2 * BankProviderChip::glow);
    }
    EXPECT_EQ(names, (QStringList{"KBZ Bank", "AYA Bank", "CB Bank"}));
    // No chip has been clicked yet: the arrival of the list alone puts its first bank into the
    // draft.
    EXPECT_EQ(draft().bankId, QStringLiteral("bank-kbz"));
    EXPECT_TRUE(page->bankPicker()->chips()[0]->isSelected());
    EXPECT_EQ(page->summaryCard()->bankLine()->valueText()->text(), QStringLiteral("KBZ Bank"));

    page->bankPicker()->chips()[2]->click();
    EXPECT_EQ(draft().bankId, QStringLiteral("bank-cb"));
    EXPECT_FALSE(page->bankPicker()->chips()[0]->isSelected());
    EXPECT_TRUE(page->bankPicker()->chips()[2]->isSelected());
    // A list fetched again leaves the choice alone.
    container->invalidate(paymentProvidersProvider);
    // The three chips of the first list could satisfy the wait by themselves. The request count
    // makes sure that the second fetch has really been sent.
    ASSERT_TRUE(until([&] {
        return h.backend.requestsTo("/subscription/banks").size() == 2 &&
               page->bankPicker()->chips().size() == 3;
    }));
    // Choosing the first bank is a default for an empty draft. If it ran on each new list, the
    // user's CB Bank would turn back into KBZ Bank here.
    EXPECT_EQ(draft().bankId, QStringLiteral("bank-cb"));
    EXPECT_EQ(page->summaryCard()->bankLine()->valueText()->text(), QStringLiteral("CB Bank"));
}

TEST_F(DepositFormTest, AnEmptyOrBrokenBankListChoosesNothing) {
    // An empty list is a valid answer and shows as data. One bank without its code turns the whole
    // list into an error instead of being skipped.
    const struct {
        const char* what;
        QJsonArray banks;
        AsyncValueWidget::Shown shown;
    } cases[] = {
        {"empty", {}, AsyncValueWidget::Shown::data},
        {"a bank without its code",
         QJsonArray{QJsonObject{{"id", "bank-kbz"}, {"name", "KBZ"}, {"type", "bank_transfer"}}},
         AsyncValueWidget::Shown::error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is set before the page opens, so that its first fetch already receives it.
        h.backend.onJson("GET", "/subscription/banks", 200, QJsonObject{{"data", c.banks}});
        DepositCheckoutPage* page = openCheckout();
        ASSERT_NE(page, nullptr);
        AsyncValueWidget* body = page->bankPicker()->body();
        ASSERT_TRUE(until([&] { return body->shown() == c.shown; }));
        EXPECT_TRUE(page->bankPicker()->chips().isEmpty());
        EXPECT_FALSE(draft().bankId);
        if (c.shown == AsyncValueWidget::Shown::data) {
            // findChild looks through descendants and not at the object itself, so the cast covers
            // the case where the content widget is the label.
            auto* none = body->content()->findChild<QLabel*>(QStringLiteral("noBanks"));
            ASSERT_TRUE(none || qobject_cast<QLabel*>(body->content()));
            EXPECT_EQ((none ? none : qobject_cast<QLabel*>(body->content()))->text(),
                      QStringLiteral("No banks available"));
        } else {
            // The retry fetches the whole list again.
            const qsizetype before = h.backend.requestsTo("/subscription/banks").size();
            h.backend.onJson("GET", "/subscription/banks", 200, QJsonObject{{"data", banks()}});
            QAbstractButton* retry = body->content()->findChild<QAbstractButton*>();
            ASSERT_NE(retry, nullptr);
            retry->click();
            ASSERT_TRUE(until([&] { return page->bankPicker()->chips().size() == 3; }));
            EXPECT_EQ(h.backend.requestsTo("/subscription/banks").size(), before + 1);
            EXPECT_EQ(draft().bankId, QStringLiteral("bank-kbz"));
        }
        // Ends the round before the next page opens. Deferred deletes would otherwise wait for the
        // event loop, so they are delivered by hand, and then the clock is moved on by ten
        // seconds.
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.time.advance(10000);
    }
}

TEST_F(DepositFormTest, ConfirmWaitsForEveryPartOfTheDraft) {
    DepositCheckoutPage* page = openCheckout();
    ASSERT_NE(page, nullptr);
    CommonButton* confirm = page->summaryCard()->confirmButton();
    // The bank arrives by itself as the default choice, leaving amount, date and slip to fill in.
    ASSERT_TRUE(until([&] { return draft().bankId.has_value(); }));
    EXPECT_FALSE(confirm->hasAction());
    // Amount and date go straight into the notifier, so that the slip is the one part missing at
    // the next check.
    container->read(depositCheckoutProvider).selectPreset(50000);
    container->read(depositCheckoutProvider).setTransferDate(QDate(2026, 3, 2));
    EXPECT_FALSE(confirm->hasAction()) << "no slip yet";
    EXPECT_EQ(page->slipPanel()->dateField()->shownText(), QStringLiteral("02/03/2026"));

    // A refused slip says why under the field.
    page->slipPanel()->slipField()->drop({QUrl::fromLocalFile(slipFile("slip.heic"))});
    // No until() here: the refusal is decided during the drop itself, before any upload.
    EXPECT_TRUE(page->slipPanel()->errorText()->isVisible());
    EXPECT_EQ(page->slipPanel()->errorText()->text(),
              QStringLiteral("Only PNG or JPG images are supported."));

    page->slipPanel()->slipField()->drop({QUrl::fromLocalFile(slipFile("slip.png"))});
    EXPECT_FALSE(page->slipPanel()->errorText()->isVisible());
    // The upload id comes with the backend's reply, later than the drop that cleared the error.
    ASSERT_TRUE(until([&] { return draft().slipUploadId.has_value(); }));
    EXPECT_FALSE(page->slipPanel()->uploadingRow()->isVisible());
    EXPECT_TRUE(confirm->hasAction());
    // The expected text comes from the same formatter, so this checks that the line follows the
    // draft's date, not how a long date looks.
    EXPECT_EQ(page->summaryCard()->dateLine()->valueText()->text(),
              UtilDateTimeParser::formatDateLong(draft().transactionDate));
}
