/*
 * Checks what a business card shows and where the note popover opens. The card tests build a
 * BusinessCard in memory, hand it to BusinessCardNode with the English texts and the light look,
 * and read back chips, text lines, frame colours or hit parts. Expiry dates are counted from the
 * clock's current date, so the expected days don't depend on the day of the run. The popover test
 * checks the position arithmetic by itself first, then the same placement on a shown Navigator.
 */
#include "features/business_infra/presentation/widgets/business_card_node.h"
#include "features/business_infra/presentation/widgets/ownership_note_popover.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_theme.h"
#include "utils/format/date_time_context.h"

#include <QLabel>
#include <QTest>

#include "framework/navigation/overlay.h"

#include <gtest/gtest.h>

namespace {

// A null argument selects the English texts, which is why the expected strings below are English
// literals.
const BusinessInfraTexts& cardTexts() {
    return AppLocalizations::orEnglish(nullptr).businessInfraTexts();
}

BusinessCardLook lightLook() {
    return BusinessCardLook::of(AppTheme::lightTheme());
}

// Without a value the card has no expiry. The expiry is a date and counts from local midnight, and
// days left round up: at 15:00, a date 31 days on is 30 days and 9 hours away and still gives 31.
BusinessCard cardExpiringIn(std::optional<int> days) {
    BusinessCard card;
    card.name = QStringLiteral("Shwe Pyi");
    if (days) {
        card.expiry = DateTimeContext::now().date().addDays(*days);
    }
    return card;
}

} // namespace

TEST(BusinessCardNodeTest, TheExpiryChipColoursByTheDaysLeft) {
    const BusinessCardLook look = lightLook();
    struct Case {
        std::optional<int> days;
        QString tail;
        QColor colour;
    };
    // The rows sit on both sides of each change: 30 already has another colour than 31, 0 still
    // counts as left, and a negative count reads as expired.
    const Case cases[] = {
        {31, "· 31d left", QColor::fromRgba(0xFF4CAF50)},
        {30, "· 30d left", QColor::fromRgba(0xFFFF9800)},
        {0, "· 0d left", QColor::fromRgba(0xFFFF9800)},
        {-3, "· expired", look.danger},
        {std::nullopt, "—", look.secondaryText},
    };
    for (const Case& c : cases) {
        const QList<BusinessCardChip> chips =
            BusinessCardNode::statusChips(cardExpiringIn(c.days), cardTexts(), look);
        // Stops here when a chip is missing, because the read at index 1 below would be out of
        // range.
        ASSERT_GE(chips.size(), 2);
        const std::string name = c.days ? std::to_string(*c.days) : std::string("none");
        EXPECT_TRUE(chips.first().text.endsWith(c.tail))
            << name << ": " << chips.first().text.toStdString();
        EXPECT_EQ(chips.first().foreground, c.colour) << name;
        EXPECT_EQ(chips.at(1).text, "Manual") << name;
    }
    // Ten days left has no effect on the second chip; autoRenew alone swaps its text. The reminder
    // adds a third chip, so the list has two or three entries here.
    BusinessCard renewing = cardExpiringIn(10);
    renewing.autoRenew = true;
    renewing.reminder = QDate(2026, 3, 12);
    const QList<BusinessCardChip> chips =
        BusinessCardNode::statusChips(renewing, cardTexts(), look);
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips.at(1).text, "Auto-renew");
    EXPECT_EQ(chips.at(2).text, "12 Mar 2026");
}

TEST(BusinessCardNodeTest, TheCardWritesItsFieldsAndLeavesOutEmptyOnes) {
    BusinessCard card;
    BusinessEntity server;
    server.domain = QStringLiteral("shwepyi.com");
    BusinessEntity app;
    app.category = EntityCategory::software;
    app.name = QStringLiteral("Shop app");
    app.version = QStringLiteral("2.1");
    app.releaseDate = QDate(2025, 4, 5);
    // The server has no name and the app has no domain, so the two entities leave out different
    // values.
    card.entities = {server, app};
    const BusinessCardNode node(card, cardTexts(), lightLook());
    const QStringList& lines = node.textLines();
    EXPECT_EQ(lines.first(), "—") << "an empty name";
    EXPECT_EQ(lines.count("—"), 5) << "name, owner, contract, no expiry and the server's name";
    // The label and its separator stay even though the value behind them is empty.
    EXPECT_TRUE(lines.contains("Internal PIC · "));
    EXPECT_TRUE(lines.contains("2 entity"));
    EXPECT_TRUE(lines.contains("Domain"));
    EXPECT_FALSE(lines.contains("IP")) << "an empty value leaves its line out";
    EXPECT_FALSE(lines.contains("SSL"));
    EXPECT_TRUE(lines.contains("v2.1"));
    EXPECT_TRUE(lines.contains("2025-04-05"));
    EXPECT_TRUE(lines.contains("SERVER"));
    EXPECT_TRUE(lines.contains("SOFTWARE"));
    EXPECT_EQ(node.size().width(), 320);

    // Only the domain: one key/value line and no spec chips after it.
    BusinessCard onlyDomain;
    onlyDomain.entities = {server};
    const BusinessCardNode bare(onlyDomain, cardTexts(), lightLook());
    // indexOf gives −1 for an absent text, so the result is checked before it is compared with the
    // last index.
    const qsizetype at = bare.textLines().indexOf("shwepyi.com");
    ASSERT_GE(at, 0);
    EXPECT_EQ(at, bare.textLines().size() - 1) << "nothing follows the domain";

    const BusinessCardNode empty(BusinessCard{}, cardTexts(), lightLook());
    EXPECT_TRUE(empty.textLines().contains("0 entity"));
    EXPECT_TRUE(empty.textLines().contains("No entities yet."));
    EXPECT_LT(empty.height(), bare.height()) << "the height follows the content";
}

// The flags after the look are selected, link source and hovered. The source outranks selection,
// and selection outranks hover. The background depends on selection alone, so a selected source
// shows both signs at once.
TEST(BusinessCardNodeTest, TheFrameFollowsTheFirstMatchingState) {
    const BusinessCardLook look = lightLook();
    EXPECT_EQ(BusinessCardNode::borderColor(look, true, true, true), QColor::fromRgba(0xFFFF9800));
    EXPECT_EQ(BusinessCardNode::borderWidth(true, true, false), 2.0);
    EXPECT_EQ(BusinessCardNode::backgroundColor(look, true), QColor::fromRgba(0xFFEBEDFF))
        << "selected and link source: the tint under the orange border";
    EXPECT_EQ(BusinessCardNode::borderColor(look, true, false, true), look.accent);
    EXPECT_EQ(BusinessCardNode::borderWidth(true, false, true), 1.5);
    // Hover without selection or source gives the accent at 60 percent opacity.
    QColor hovered = look.accent;
    hovered.setAlphaF(0.6F);
    EXPECT_EQ(BusinessCardNode::borderColor(look, false, false, true), hovered);
    EXPECT_EQ(BusinessCardNode::borderColor(look, false, false, false), look.divider);
    EXPECT_EQ(BusinessCardNode::backgroundColor(look, false), look.surface);
}

TEST(BusinessCardNodeTest, PartsAreFoundByGeometry) {
    const BusinessCardNode node(cardExpiringIn(5), cardTexts(), lightLook());
    using P = BusinessCardNode::Part;
    // Takes the centre of each part's rectangle back through the hit test, so drawing and clicking
    // must agree on the geometry.
    for (const P part : {P::connect, P::edit, P::remove, P::note, P::header}) {
        EXPECT_EQ(node.hit(node.rectOf(part).center()), part) << int(part);
    }
    // Four pixels above the bottom edge belongs to none of the parts above. At x 330 the point is
    // past the card's width of 320.
    EXPECT_EQ(node.hit(QPointF(160, node.height() - 4)), P::body);
    EXPECT_EQ(node.hit(QPointF(330, 10)), P::none);
}

TEST(OwnershipNotePopoverTest, ItStaysInsideTheWindow) {
    // The panel opens 14 px below the point and keeps 12 px free at the sides. Its width is 260,
    // so the largest x is 1280 − 260 − 12 = 1008. For y, 790 + 14 = 804 is cut to 660, and −50 +
    // 14 = −36 is raised to 12.
    EXPECT_EQ(ownershipNotePopoverPosition({1100, 300}, {1280, 800}).x(), 1008);
    EXPECT_EQ(ownershipNotePopoverPosition({-400, 300}, {1280, 800}).x(), 12);
    EXPECT_EQ(ownershipNotePopoverPosition({100, 300}, {1280, 800}).y(), 314);
    EXPECT_EQ(ownershipNotePopoverPosition({100, 790}, {1280, 800}).y(), 660);
    EXPECT_EQ(ownershipNotePopoverPosition({100, -50}, {1280, 800}).y(), 12);

    Navigator navigator;
    navigator.resize(1280, 800);
    navigator.setHome(new QWidget);
    navigator.show();
    // The popover takes a global position, hence the mapping. A note of blanks gets the
    // placeholder text, while a note with words keeps its outer spaces.
    QWidget* layer =
        showOwnershipNotePopover(&navigator, navigator.mapToGlobal(QPoint(1100, 300)), "   ");
    ASSERT_NE(layer, nullptr);
    auto* panel = layer->findChild<QWidget*>("ownershipNotePopover");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->x(), 1008);
    EXPECT_EQ(panel->width(), 260);
    EXPECT_EQ(layer->findChild<QLabel*>("ownershipNoteText")->text(), "No note yet.");
    QWidget* second = showOwnershipNotePopover(&navigator, navigator.mapToGlobal(QPoint(0, 0)),
                                               "  kept as typed ");
    EXPECT_EQ(second->findChild<QLabel*>("ownershipNoteText")->text(), "  kept as typed ");
    QWidget* secondPanel = second->findChild<QWidget*>("ownershipNotePopover");
    // The click goes to the layer itself, which has to tell from the position whether the panel
    // was hit. This panel starts near the top left corner and is 260 wide, so x 900 is clear of
    // it.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, secondPanel->geometry().center());
    EXPECT_TRUE(navigator.overlay()->contains(second)) << "a tap on the note keeps it";
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(900, 700));
    EXPECT_FALSE(navigator.overlay()->contains(second)) << "a tap outside closes it";
    EXPECT_TRUE(navigator.overlay()->contains(layer));
}
