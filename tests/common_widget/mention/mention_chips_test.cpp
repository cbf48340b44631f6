/*
 * Builds mention and keyword chips from embed payloads or directly, then checks whose mention they
 * mark, the name they show and the pixels they paint. The fixture gives each test a fresh image
 * cache and sets the theme back afterwards. One test paints chips through two routes and demands
 * equal images. The last follows a picture from a mention token through the embed and the builder
 * to an avatar that loads it over HTTP.
 */
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/memory_image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/keyword_mention_embed_builder.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/mention/mention_embed_builder.h"
#include "fake_backend.h"
#include "framework/async/coro.h"
#include "shared/delta/mention_embed.h"
#include "shared/theme/theme_controller.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MentionChipsTest : public ::testing::Test {
protected:
    // The theme controller is one object for the whole process, so a test that ends in dark mode
    // would otherwise change the colours seen by later tests. TearDown also runs after a failed
    // assertion.
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }

    // The colour painted just inside the pill's left padding, clear of the avatar and name.
    static QColor fillAt(QWidget& chip) {
        chip.resize(chip.sizeHint());
        const QImage image = chip.grab().toImage();
        return image.pixelColor(3, image.height() / 2);
    }

    std::shared_ptr<MemoryImageCache> cache = std::make_shared<MemoryImageCache>();
};

} // namespace

TEST_F(MentionChipsTest, BuilderMarksOnlyTheCurrentUsersOwnMention) {
    // Holds the string payload, not the whole embed object, since that is what the builders read.
    const QString ann = MentionEmbed::fromMention("42", "Ann", std::nullopt).data();
    struct Case {
        const char* name;
        std::optional<QString> currentUserId;
        QString data;
        bool isMe;
    };
    // A set but empty current user differs from none at all, as it could equal an empty id. "42 "
    // with its space must not match "42", so ids are not trimmed.
    const Case cases[] = {
        {"editor: no current user", std::nullopt, ann, false},
        {"empty current user", QString(""), ann, false},
        {"same id", QString("42"), ann, true},
        {"other id", QString("7"), ann, false},
        {"ids compare exactly", QString("42 "), ann, false},
        // An unreadable payload has an empty id, which never names the user.
        {"unreadable payload", QString(""), QStringLiteral("{\"id\":42}"), false},
    };
    for (const Case& c : cases) {
        // build() returns a plain pointer and no parent is given, so the test takes ownership.
        std::unique_ptr<MentionChip> chip(
            MentionEmbedBuilder(c.currentUserId).build(cache, c.data));
        EXPECT_EQ(chip->isMe(), c.isMe) << c.name;
    }
    // The keys equal the embed type in the document, as the last test checks for mentions, so
    // renaming one would cut stored embeds off from their builder.
    EXPECT_EQ(MentionEmbedBuilder::key(), "mention");
    EXPECT_EQ(KeywordMentionEmbedBuilder::key(), "keywordMention");
}

TEST_F(MentionChipsTest, UnreadablePayloadsGiveEmptyChipsWithTheFallbackInitial) {
    // With no name to take a letter from, the avatar falls back to a question mark.
    std::unique_ptr<MentionChip> mention(MentionEmbedBuilder().build(cache, "not json"));
    EXPECT_EQ(mention->name(), "");
    EXPECT_TRUE(mention->avatar()->showsFallback());
    EXPECT_EQ(mention->avatar()->initial(), "?");

    // Valid JSON, but the name is a number: it counts as missing and is not turned into "7".
    std::unique_ptr<KeywordChip> keyword(KeywordMentionEmbedBuilder().build("{\"name\":7}"));
    EXPECT_EQ(keyword->name(), "");

    std::unique_ptr<KeywordChip> leave(
        KeywordMentionEmbedBuilder().build(KeywordMentionEmbed::fromKeyword("k9", "Leave").data()));
    EXPECT_EQ(leave->name(), "Leave");
    EXPECT_EQ(leave->accessibleName(), "Leave");
}

TEST_F(MentionChipsTest, ColoursFollowTheThemeAndTheOwnMention) {
    // All three chips are made before the theme changes and are not rebuilt, so the dark colours
    // below must reach chips that already exist. The user's own mention keeps the same fill in
    // both themes.
    MentionChip other(cache, "Ann", std::nullopt, false);
    MentionChip me(cache, "Me", std::nullopt, true);
    KeywordChip keyword("Leave");

    EXPECT_EQ(fillAt(other), QColor(0xD3, 0xD8, 0xFF));
    EXPECT_EQ(other.textColor(), QColor(0x1F, 0x29, 0x37));
    EXPECT_EQ(fillAt(me), QColor(0x1D, 0x2A, 0xA6));
    EXPECT_EQ(me.textColor(), QColor(Qt::white));
    EXPECT_EQ(fillAt(keyword), QColor(0xD3, 0xD8, 0xFF));
    EXPECT_EQ(other.avatar()->discColor(), QColor(0xEB, 0xED, 0xFF));

    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(fillAt(other), QColor(0x30, 0x3A, 0x70));
    EXPECT_EQ(other.textColor(), QColor(Qt::white));
    EXPECT_EQ(fillAt(me), QColor(0x1D, 0x2A, 0xA6));
    EXPECT_EQ(fillAt(keyword), QColor(0x30, 0x3A, 0x70));
    EXPECT_EQ(keyword.textColor(), QColor(Qt::white));
    EXPECT_EQ(other.avatar()->discColor(), QColor(0x05, 0x10, 0x70));
}

// A body draws its chips straight onto its own painter; that must be what render() drew,
// wherever on the line (a fractional place, a scaled text, twice the pixels) the chip lands,
// whether it comes from a kept picture or is drawn afresh.
TEST_F(MentionChipsTest, ChipsDrawnInlineLookAsRenderedThere) {
    struct Place {
        QPointF at;
        qreal scale;
        int ratio = 1;
    };
    // Covers whole pixels, quarter steps, a place 1/64 past a pixel, double density, fractions
    // that are no binary step, and a scale of 1.3. A picture kept for one place must not be reused
    // where it would land differently on the pixel grid.
    const Place places[] = {{{4, 3}, 1.0},         {{10.5, 6.25}, 1.0}, {{7.015625, 2.75}, 1.0},
                            {{0.25, 0.5}, 1.0, 2}, {{3.3, 1.1}, 1.0},   {{2, 2}, 1.3}};
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        for (const bool isMe : {false, true}) {
            for (const QString& name : {QStringLiteral("Ann Lee"), QStringLiteral("ဒေါ်အေး & Co")}) {
                // Made anew for each theme, owner and name but used for all six places, so
                // pictures kept at earlier places are still around at later ones. That makes 2 x 2
                // x 2 x 6 = 48 combinations, each painted three times.
                MentionChip chip(cache, name, std::nullopt, isMe);
                chip.resize(chip.sizeHint());
                for (const Place& place : places) {
                    SCOPED_TRACE(testing::Message()
                                 << "dark " << (mode == AppThemeMode::dark) << " own " << isMe
                                 << " at " << place.at.x() << "," << place.at.y() << " x"
                                 << place.scale << " ratio " << place.ratio);
                    const auto drawn = [&](bool inlined) {
                        // The image has more pixels at ratio 2, but with the device pixel ratio
                        // set the painter still works in 200 by 60 units, so the places need no
                        // change.
                        QImage image(QSize(200, 60) * place.ratio,
                                     QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(place.ratio);
                        // A new QImage has undefined content, so without this fill two equal
                        // drawings could differ.
                        image.fill(Qt::transparent);
                        QPainter painter(&image);
                        // See-through underneath: a picture blended wrongly shows against it.
                        QLinearGradient under(0, 0, 200, 60);
                        under.setColorAt(0, QColor(200, 30, 30, 90));
                        under.setColorAt(1, QColor(30, 30, 200, 255));
                        painter.fillRect(QRect(0, 0, 200, 60), under);
                        // A pen colour the chip should not leave changed, so a painter that is not
                        // restored shows up in the check below.
                        painter.setPen(Qt::red);
                        painter.translate(place.at);
                        painter.scale(place.scale, place.scale);
                        if (inlined) {
                            chip.paintInline(painter);
                        } else {
                            // Passing DrawChildren alone leaves out the window background, which
                            // is on by default and would cover the gradient under the chip.
                            chip.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
                        }
                        // The painter is handed back as it was.
                        EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
                        return image;
                    };
                    const QImage rendered = drawn(false);
                    // The second time from what the first kept.
                    EXPECT_TRUE(drawn(true) == rendered);
                    EXPECT_TRUE(drawn(true) == rendered);
                }
            }
        }
    }
}

TEST_F(MentionChipsTest, ResolvedProfileLoadsTheMembersPicture) {
    FakeBackend backend;
    ASSERT_TRUE(backend.start());
    // The picture is drawn and encoded in memory, so the test needs no image file.
    backend.on("GET", QStringLiteral("/p/42.png"), [](const FakeHttpRequest&) {
        QImage image(QSize(36, 36), QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return FakeHttpReply::bytes(200, bytes, "image/png");
    });
    const QString picture = backend.httpBaseUrl() + QStringLiteral("/p/42.png");
    // The token carries the name and the id. The lookup gets the id and answers with a picture
    // address for "42" and nothing for others, and the address travels inside the embed from there
    // on.
    const QJsonArray embedded =
        mentionTokensToEmbeds(QJsonArray{QJsonObject{{"insert", "@[Ann](42)"}}},
                              [&](const QString& id) -> std::optional<QString> {
                                  return id == "42" ? std::optional(picture) : std::nullopt;
                              });
    // Takes the insert object of the first operation; if it does not parse as an embed, the
    // assertion stops before it is read.
    const auto embed =
        CustomBlockEmbed::fromEmbedObject(embedded.at(0).toObject().value("insert").toObject());
    ASSERT_TRUE(embed);
    ASSERT_EQ(embed->type(), MentionEmbedBuilder::key());

    std::unique_ptr<MentionChip> chip(MentionEmbedBuilder("1").build(cache, embed->data()));
    EXPECT_EQ(chip->avatar()->fullUrl(), picture);
    // Loading is asynchronous, so the event loop has to run until the picture replaces the
    // fallback. After 5000 ms the wait gives up and the test fails.
    EXPECT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return !chip->avatar()->showsFallback(); }, 5000));
}
