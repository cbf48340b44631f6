/*
 * Checks the suggestion box for mentions against a real window and a virtual clock. The fixture
 * puts one overlay into a shown window, and its show() feeds in values, resizes the box and drains
 * events, so that the assertions see a settled widget. Ids of tapped people collect in a list that
 * the overlay's callback fills. Two tests build their own overlay, because one needs a replaced
 * picture cache and the other a width limit.
 */
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "held_image_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<MentionableUser> suggestionPeople(int count) {
    QList<MentionableUser> out;
    for (int i = 0; i < count; ++i) {
        out << MentionableUser{QString::number(i), QStringLiteral("Person %1").arg(i),
                               QStringLiteral("p%1@example.test").arg(i), std::nullopt};
    }
    return out;
}

class MemberSuggestionOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(420, 400);
        overlay = new MemberMentionSuggestionOverlay(
            container, [this](const MentionableUser& user) { picked << user.id; }, &window, &time);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The size is taken after the values are set, since the box grows with its rows. Advancing the
    // virtual clock by zero lets work that is already due run, and the second event pass handles
    // what that work queued.
    void show(QList<MentionableUser> users, bool loading, std::optional<QString> error,
              int selected = 0) {
        overlay->setValues(std::move(users), loading, error, selected);
        overlay->setGeometry(QRect(QPoint(10, 10), overlay->sizeHint()));
        QCoreApplication::processEvents();
        time.advance(0);
        QCoreApplication::processEvents();
    }

    // Declaration order matters: the container holds a pointer to the clock, and the window, which
    // is the overlay's parent, must go before both of them.
    VirtualTimeSource time;
    ProviderContainer container{&time};
    QWidget window;
    MemberMentionSuggestionOverlay* overlay = nullptr;
    QStringList picked;
};

} // namespace

TEST(MemberSuggestionOverlayPictures, APictureThatArrivesLaterRepaintsTheRows) {
    VirtualTimeSource time;
    auto pictures = std::make_shared<HeldImageCache>();
    ProviderContainer container({imageCacheProvider.overrideWithValue(pictures)}, &time);
    QWidget window;
    window.resize(420, 400);
    auto* overlay = new MemberMentionSuggestionOverlay(container, {}, &window, &time);
    const MentionableUser user{"u1", "Aye", "aye@example.test",
                               QStringLiteral("https://cdn.example.test/aye.png")};
    overlay->setValues({user}, false, std::nullopt, 0);
    overlay->setGeometry(QRect(QPoint(10, 10), overlay->sizeHint()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // Rows ask for their avatar while being painted, so this forced paint creates the avatar and
    // the single cache entry checked below.
    overlay->grab();
    CommonCachedAvatar* avatar = overlay->avatarFor(user);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(avatar->showsFallback());
    ASSERT_EQ(pictures->entries.size(), 1);

    // Installed only after the first paints, so what it counts comes after the picture is
    // requested.
    PaintCounter counter;
    overlay->listView()->viewport()->installEventFilter(&counter);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The entry carries encoded PNG bytes, not a decoded image, so the avatar still has to decode
    // them before it can leave its fallback.
    pictures->entries.begin().value()->setState(AsyncValue<QByteArray>::data(png));
    // Repainting is asynchronous, so events are pumped until the first paint. The limit of 20
    // rounds turns a missing repaint into a failed expectation instead of an endless loop.
    for (int i = 0; i < 20 && counter.paints == 0; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(avatar->showsFallback());
    EXPECT_GE(counter.paints, 1);
}

// Rows win over both an error and loading: two rows with "Server down" still show the list and no
// message. Without rows, loading shows nothing, an error shows its text, and otherwise the empty
// message appears. The cases share one overlay, so each also checks the change from the state
// before it.
TEST_F(MemberSuggestionOverlayTest, ShowsWhatThePickerStateSays) {
    using Content = MentionPickerOverlayBase::Content;
    struct Case {
        int rows;
        bool loading;
        std::optional<QString> error;
        Content content;
        QString message;
    };
    const Case cases[] = {
        {0, true, std::nullopt, Content::nothing, {}},
        {0, false, QStringLiteral("Server down"), Content::error, QStringLiteral("Server down")},
        {0, false, std::nullopt, Content::empty, QStringLiteral("No matches")},
        {2, false, QStringLiteral("Server down"), Content::list, {}},
        {2, true, std::nullopt, Content::list, {}},
    };
    for (const Case& c : cases) {
        show(suggestionPeople(c.rows), c.loading, c.error);
        EXPECT_EQ(overlay->content(), c.content) << c.rows << c.loading;
        EXPECT_EQ(overlay->messageText(), c.message) << c.rows << c.loading;
    }
}

TEST_F(MemberSuggestionOverlayTest, RowsAre48HighUpTo220AndATapPicksThePerson) {
    show(suggestionPeople(2), false, std::nullopt);
    EXPECT_EQ(overlay->rowRect(1).height(), MemberMentionSuggestionOverlay::kRowHeight);
    // Twenty rows need far more than the maximum height, so the box must stop at the cap.
    show(suggestionPeople(20), false, std::nullopt);
    EXPECT_EQ(overlay->height(), MemberMentionSuggestionOverlay::kMaxHeight);

    QWidget* viewport = overlay->listView()->viewport();
    // rowRect() answers in overlay coordinates while the click goes to the list's viewport, hence
    // the mapping. Row 1 is the second row, whose person has id "1" because ids start at 0.
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      viewport->mapFrom(overlay, overlay->rowRect(1).center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(picked, QStringList{QStringLiteral("1")});
}

TEST_F(MemberSuggestionOverlayTest, EachRowDrawsTheNamedRoundAvatar) {
    const QList<MentionableUser> users = suggestionPeople(2);
    show(users, false, std::nullopt);
    // Painting the list makes the avatars it draws.
    overlay->grab();
    for (const MentionableUser& user : users) {
        CommonCachedAvatar* avatar = overlay->avatarFor(user);
        ASSERT_NE(avatar, nullptr) << user.id.toStdString();
        EXPECT_EQ(avatar->radius(), MemberMentionSuggestionOverlay::kAvatarRadius);
        EXPECT_EQ(avatar->initial(), QStringLiteral("P"));
        EXPECT_TRUE(avatar->showsFallback());
        // The avatar is drawn into the row and is not itself a visible child widget.
        EXPECT_FALSE(avatar->isVisible());
    }
}

// Needs no window, since only the size hint and the maximum width are read. The hint may be
// narrower than 150 but not wider.
TEST(MemberSuggestionOverlayWidth, AMaximumWidthBoundsTheBox) {
    VirtualTimeSource time;
    ProviderContainer container{&time};
    MemberMentionSuggestionOverlay bounded(container, {}, nullptr, &time, 150);
    bounded.setValues(suggestionPeople(3), false, std::nullopt, 0);
    EXPECT_LE(bounded.sizeHint().width(), 150);
    EXPECT_EQ(bounded.maximumWidth(), 150);
}
