// The emoji and sticker popup: tabs, searches and the packs.
#include "composer_fixture.h"

#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Opens the real popup in the fixture's window and works it through its tabs, its search field and
// the pack selection kept in a notifier. What the user picks comes back through two callbacks that
// fill the lists below. The search field is shared by both tabs, but the emoji tab counts its
// searches while the sticker tab filters the selected pack. Text and pack changes are followed by
// a frame before the results are read.
class EmojiStickerPopupTest : public ComposerTest {
protected:
    // The window is the popup's parent and deletes it at the end, so a test need not; one that
    // deletes it earlier may, since Qt then takes it off the parent.
    EmojiStickerPopup* popup(bool allowStickers = true) {
        auto* shown = new EmojiStickerPopup(
            *container, [this](QString emoji) { emoji_ << emoji; },
            [this](Sticker sticker) { stickers_ << sticker.id; }, QSize(320, 380), allowStickers,
            window.get());
        shown->show();
        frame();
        return shown;
    }

    // The buttons carry the sticker id as their object name. Ids come back in button order, so
    // comparing them with a list checks the order too.
    static QStringList ids(const EmojiStickerPopup* shown) {
        QStringList found;
        for (const QToolButton* button : shown->stickerButtons()) {
            found << button->objectName();
        }
        return found;
    }

    void typeSearch(EmojiStickerPopup* shown, const QString& text) {
        // Sets the whole text in one change, so one call can start at most one emoji search from
        // typing.
        shown->searchField()->setText(text);
        frame();
    }

    QStringList emoji_;
    QStringList stickers_;
};

TEST_F(EmojiStickerPopupTest, WithoutStickersOnlyTheEmojiTabIsUsed) {
    // The stored tab is stickers before the popup exists, so the popup has to overrule it, not
    // merely start on its default.
    container->read(emojiStickerPopupNotifierProvider).setTab(EmojiStickerTab::sticker);
    EmojiStickerPopup* shown = popup(false);
    EXPECT_EQ(shown->stickerTabButton(), nullptr);
    EXPECT_EQ(shown->effectiveTab(), EmojiStickerTab::emoji);
}

// A screen reader names the search field (also once typed into, when its hint is gone) and
// the lens it shows as a button.
TEST_F(EmojiStickerPopupTest, TheSearchFieldAndItsLensAreNamed) {
    EmojiStickerPopup* shown = popup(false);
    typeSearch(shown, QStringLiteral("smile"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(shown->searchField());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Search emoji…"));
    QStringList buttons;
    for (QToolButton* button : shown->searchField()->findChildren<QToolButton*>()) {
        // The field may hold buttons that are hidden at the moment; only those a user could reach
        // have to carry a name.
        if (button->isVisibleTo(shown->searchField())) {
            buttons << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        }
    }
    EXPECT_TRUE(buttons.contains(QStringLiteral("Search"))) << buttons.join(", ").toStdString();
    // An empty string in the list would be a visible button without a name.
    EXPECT_FALSE(buttons.contains(QString())) << buttons.join(", ").toStdString();
}

TEST_F(EmojiStickerPopupTest, SearchesFollowTheTabAndThePack) {
    EmojiStickerPopup* shown = popup();
    typeSearch(shown, QStringLiteral("smile"));
    EXPECT_EQ(shown->emojiSearchCount(), 1);
    EXPECT_TRUE(shown->foundEmoji().has_value());
    // The same trimmed text starts no new search.
    typeSearch(shown, QStringLiteral("smile "));
    EXPECT_EQ(shown->emojiSearchCount(), 1);

    // Stickers keep the text: nothing in "original" is called "smile".
    QTest::mouseClick(shown->stickerTabButton(), Qt::LeftButton);
    frame();
    EXPECT_EQ(shown->effectiveTab(), EmojiStickerTab::sticker);
    // The field keeps the text as typed, with its trailing space; trimming applies only to the
    // search.
    EXPECT_EQ(shown->searchField()->text(), QStringLiteral("smile "));
    EXPECT_TRUE(shown->stickerButtons().isEmpty());
    EXPECT_TRUE(shown->showsNoResults());

    struct Case {
        const char* pack;
        const char* search;
        QStringList stickers;
        QString label;
    };
    // The same "happy" finds a sticker in one pack and none in the next, so a search stays within
    // its pack. "THANK" shows that case is ignored, blank text lists the whole pack, and an
    // unknown pack falls back to Original, label included.
    const Case cases[] = {
        {"thadingyut", "happy", {"td_happy_thadingyut"}, QStringLiteral("Thadingyut")},
        {"original", "happy", {}, QStringLiteral("Original")},
        {"original", "THANK", {"og_thank_you"}, QStringLiteral("Original")},
        {"halloween",
         "   ",
         {"hw_happy_halloween", "hw_spooky_jack_o_lantern", "hw_vampire", "hw_witch"},
         QStringLiteral("Halloween")},
        {"no-such-pack", "got", {"og_got_an_idea", "og_got_it"}, QStringLiteral("Original")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.search);
        container->read(emojiStickerPopupNotifierProvider).selectPack(QString::fromLatin1(c.pack));
        // From the first case to the second the text stays "happy", and setText() with equal text
        // signals no change, so there the new pack alone must refresh the stickers.
        typeSearch(shown, QString::fromLatin1(c.search));
        EXPECT_EQ(ids(shown), c.stickers);
        EXPECT_EQ(shown->packLabelText(), c.label);
    }
    // A tap hands the sticker over.
    container->read(emojiStickerPopupNotifierProvider).selectPack(QStringLiteral("original"));
    typeSearch(shown, QStringLiteral("done"));
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(shown->stickerButtons().size(), 1);
    QTest::mouseClick(shown->stickerButtons().first(), Qt::LeftButton);
    EXPECT_EQ(stickers_, QStringList{QStringLiteral("og_done")});

    // Back to emoji: the field empties and the picker shows again.
    QTest::mouseClick(shown->emojiTabButton(), Qt::LeftButton);
    frame();
    // Unlike the switch to stickers, the way back does not keep the text.
    EXPECT_TRUE(shown->searchField()->text().isEmpty());
    EXPECT_FALSE(shown->foundEmoji().has_value());
    // Spaces only count as empty.
    typeSearch(shown, QStringLiteral("   "));
    EXPECT_FALSE(shown->foundEmoji().has_value());
    // Still the one search for "smile": neither the sticker searches nor blank text added to the
    // count.
    EXPECT_EQ(shown->emojiSearchCount(), 1);
}

TEST_F(EmojiStickerPopupTest, APopupOpenedAgainStartsAfresh) {
    EmojiStickerPopup* first = popup();
    QTest::mouseClick(first->stickerTabButton(), Qt::LeftButton);
    typeSearch(first, QStringLiteral("sad"));
    delete first;
    // The container outlives the popup and holds the tab state, so deleting the widget is not
    // enough by itself. A step of 0 ms and a frame let pending work run before the next popup
    // opens.
    h.time.advance(0);
    frame();
    EmojiStickerPopup* again = popup();
    EXPECT_EQ(again->effectiveTab(), EmojiStickerTab::emoji);
    EXPECT_TRUE(again->searchField()->text().isEmpty());
}

} // namespace
