/*
 * Drives the business card form through its side sheet, shown in a Navigator, and checks the form
 * state, the stored cards and the toasts. Text typed into a field reaches the form provider, whose
 * state decides whether the save button is enabled; saving writes the card to
 * businessInfraProvider. The sheet is seeded only once the virtual clock is advanced after its
 * first frame, so tests go through the open() helper before they read the form. The last test
 * drives the notifier alone, without widgets.
 */
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "features/business_infra/presentation/providers/business_card_form_notifier.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/sheets/business_card_form_side_sheet.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A card that can be saved as it stands: its contact has 9 digits, within the 8 to 11 allowed.
// Three blank entities let a test remove the middle one and still have a row on either side of the
// gap.
BusinessCard filledCard() {
    BusinessCard card;
    card.name = QStringLiteral("Shwe Pyi");
    card.owner = QStringLiteral("U Aung");
    card.contact = QStringLiteral("091234567");
    card.entities = {BusinessEntity{}, BusinessEntity{}, BusinessEntity{}};
    return card;
}

class CardFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts_);
        AppToast::setTimeSource(&time_);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(new QWidget);
        navigator_->show();
    }
    // The navigator goes first, while the toast service and clock its widgets may use are still
    // set. AppToast holds both statically, so they are cleared before the members they point to
    // are destroyed.
    void TearDown() override {
        navigator_.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // The sheet as it opens on the canvas, after its first frame.
    BusinessCardFormSideSheet* open(const BusinessCard& card, bool isCreate) {
        // Held in a member because the sheet stays open after this helper returns; nothing here
        // waits for the task to finish.
        shown_ = std::make_unique<QCoro::Task<void>>(
            BusinessCardFormSideSheet::open(navigator_.get(), container_, card, isCreate));
        QCoreApplication::processEvents();
        auto* sheet = navigator_->findChild<BusinessCardFormSideSheet*>();
        if (sheet) {
            EXPECT_FALSE(sheet->isSeeded()) << "seeded only after the first frame";
            // Runs the seeding that is due with no delay. Without this step the form provider
            // would hold no state and form() would have nothing to return.
            time_.advance(0);
        }
        return sheet;
    }
    // The provider's state is an optional that stays empty until the form is seeded, so call this
    // only after open() has returned a sheet. Call it again after an edit to see the current
    // state.
    const BusinessCardFormState& form() {
        return *container_.read(businessCardFormProvider).state();
    }
    // As a person types: the old text selected and typed over.
    static void type(CommonTextField* field, const QString& text) {
        QLineEdit* line = field->lineEdit();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        // Typing an empty string sends no keys and would leave the selected text in place, so a
        // Backspace deletes it.
        if (text.isEmpty()) {
            QTest::keyClick(line, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(line, text);
        }
        QCoreApplication::processEvents();
    }

    // Declared before the container, which keeps a pointer to it. Members are destroyed in reverse
    // order, so the task and navigator go before the container, and the clock goes last.
    VirtualTimeSource time_;
    ProviderContainer container_{&time_};
    RecordingToasts toasts_;
    std::unique_ptr<Navigator> navigator_;
    std::unique_ptr<QCoro::Task<void>> shown_;
};

} // namespace

TEST_F(CardFormTest, TheContactMustHaveEightToElevenDigits) {
    BusinessCardFormSideSheet* sheet = open(BusinessCard{}, true);
    ASSERT_NE(sheet, nullptr);
    // Name and owner are filled in first, so that in the cases below the contact alone decides
    // whether the card can be saved.
    type(sheet->nameField(), "Alpha");
    type(sheet->ownerField(), "Owner");
    struct Case {
        QString typed;
        bool error;
        bool canSave;
    };
    // Seven digits are too few; 8 and 11 are the two ends of the range. An empty contact shows no
    // error, yet still blocks saving.
    const Case cases[] = {
        {"0912345", true, false},
        {"09123456", false, true},
        {"09123456789", false, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        type(sheet->contactField(), c.typed);
        EXPECT_EQ(sheet->contactError()->isVisibleTo(sheet), c.error) << c.typed.toStdString();
        EXPECT_EQ(form().canSave(), c.canSave) << c.typed.toStdString();
        EXPECT_EQ(sheet->saveButton()->isEnabled(), c.canSave) << c.typed.toStdString();
    }
    // Letters pasted with the number: the digits stay.
    type(sheet->contactField(), "09-12ab3456 78");
    // The ten digits left are in range again after the empty case, so from here on only the name
    // can block saving.
    EXPECT_EQ(form().card.contact, "0912345678");

    type(sheet->nameField(), "   ");
    EXPECT_FALSE(form().canSubmit()) << "a name of blanks";
    // The blanks around the name are typed on purpose: the stored card has them trimmed, and it
    // becomes the only selected card.
    type(sheet->nameField(), " Alpha ");
    sheet->saveButton()->click();
    ASSERT_EQ(container_.read(businessInfraProvider).state().cards.size(), 1);
    const BusinessCard saved = container_.read(businessInfraProvider).state().cards.first();
    EXPECT_EQ(saved.name, "Alpha");
    EXPECT_EQ(container_.read(selectedBusinessCardIdsProvider).state(), QSet<QString>{saved.id});
    EXPECT_EQ(toasts_.texts(), QStringList{"Business card added"});
}

TEST_F(CardFormTest, AnEditChangedBackOrAMoveOfTheCardIsNoChange) {
    const QString id = container_.read(businessInfraProvider).insertCard(filledCard());
    // Read back from the store so that the sheet edits the stored card, under the id that
    // insertCard returned.
    const BusinessCard card = container_.read(businessInfraProvider).state().cards.first();
    BusinessCardFormSideSheet* sheet = open(card, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    type(sheet->contractField(), "Yearly");
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    // The contract was empty when the sheet opened, so clearing it restores the opening value. A
    // change is judged by comparing values, not by whether a field was touched.
    type(sheet->contractField(), "");
    EXPECT_FALSE(sheet->saveButton()->isEnabled()) << "changed back";

    // The card moved on the canvas meanwhile: no change of the form, and saving keeps the
    // card where it now is.
    container_.read(businessInfraProvider).moveCards({{id, QPointF(900, 900)}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(form().hasChanges());
    // A copy of the state, so that its position can be altered without touching the form itself.
    BusinessCardFormState moved = form();
    moved.card.position = QPointF(900, 900);
    EXPECT_FALSE(moved.hasChanges()) << "position is not a change";

    // The click goes to the ink well inside the check box, as a real mouse click would, so the
    // whole path from widget to form state is covered.
    auto* well = sheet->autoRenewBox()->findChild<CommonInkWell*>();
    ASSERT_NE(well, nullptr);
    QTest::mouseClick(well, Qt::LeftButton);
    EXPECT_TRUE(form().card.autoRenew);
    sheet->saveButton()->click();
    EXPECT_TRUE(container_.read(businessInfraProvider).state().cards.first().autoRenew);
    // The sheet was opened with the card as it was before the move. Saving must therefore take the
    // position from the store, or the card would jump back to its old place.
    EXPECT_EQ(container_.read(businessInfraProvider).state().cards.first().position,
              QPointF(900, 900));
    EXPECT_EQ(toasts_.texts(), QStringList{"Saved"});
}

TEST_F(CardFormTest, EntityRowsKeepTheirTextAcrossRemovalAndCategorySwitches) {
    const BusinessCard card = filledCard();
    BusinessCardFormSideSheet* sheet = open(card, false);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->entityRows().size(), 3);
    type(sheet->entityRows().at(1)->field("name"), "second");
    type(sheet->entityRows().at(2)->field("name"), "third");
    type(sheet->entityRows().at(2)->field("domain"), "third.example");
    // Kept to compare identity later: if removal rebuilt the rows, the pointer at the new index
    // would differ even where the text matched.
    BusinessEntityRowEditor* third = sheet->entityRows().at(2);

    // Removing the middle row moves the third from index 2 to 1. Its later edits must reach entity
    // 1, which the category change below checks.
    sheet->entityRows().at(1)->remove();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet->entityRows().size(), 2);
    EXPECT_EQ(sheet->entityRows().at(1), third) << "the third row keeps its editor";
    EXPECT_EQ(third->field("name")->text(), "third");
    ASSERT_EQ(form().card.entities.size(), 2);
    EXPECT_EQ(form().card.entities.at(1).name, "third");

    // This category hides the domain field, but both the form and the editor keep its text, so
    // switching back to server shows it again.
    third->chooseCategory(EntityCategory::business);
    EXPECT_FALSE(third->field("domain")->isVisibleTo(third));
    EXPECT_EQ(form().card.entities.at(1).category, EntityCategory::business);
    EXPECT_EQ(form().card.entities.at(1).domain, "third.example") << "hidden, not cleared";
    third->chooseCategory(EntityCategory::server);
    EXPECT_TRUE(third->field("domain")->isVisibleTo(third));
    EXPECT_EQ(third->field("domain")->text(), "third.example");

    sheet->addEntity();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->entityRows().size(), 3);
    EXPECT_EQ(sheet->entityRows().at(1), third) << "adding keeps the rows";
    EXPECT_EQ(form().card.entities.last(), BusinessEntity{});
}

TEST(BusinessCardFormNotifierTest, ChangesNeedASeedAndIndexesInRange) {
    ProviderContainer container;
    auto& form = container.read(businessCardFormProvider);
    // Before seeding there is no card to change, so both calls are ignored and the state stays
    // empty.
    form.setName("lost");
    form.addEntity();
    EXPECT_FALSE(form.state().has_value());
    form.seed(BusinessCard{});
    form.addEntity();
    BusinessEntity named;
    named.name = "x";
    // With one entity only index 0 is valid. Index 1, just past the end, as well as -1 and 5 must
    // leave the list as it is.
    form.updateEntityAt(1, named);
    form.updateEntityAt(-1, named);
    form.removeEntityAt(5);
    ASSERT_EQ(form.state()->card.entities.size(), 1);
    EXPECT_EQ(form.state()->card.entities.first().name, "");
    form.updateEntityAt(0, named);
    EXPECT_EQ(form.state()->card.entities.first().name, "x");
    // Edits go to the working card only; the opening card is kept apart from them.
    EXPECT_EQ(form.state()->initialCard, BusinessCard{}) << "the opening card stays";
}
