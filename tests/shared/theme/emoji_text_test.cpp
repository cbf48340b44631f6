#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/images/memory_image_cache.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kToned = QStringLiteral("👍🏽");

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

int chroma(QRgb pixel) {
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low;
}

// The most common colour of `patch`.
QRgb backgroundOf(const QImage& image, const QRect& patch) {
    QHash<QRgb, int> counts;
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    return background;
}

// What text drew over the background of a patch: how far it reaches across, how far its
// coloured pixels do, and how many pixels are in the text colour.
struct Ink {
    int coloured = 0;
    int inTextColour = 0;
    int left = -1;
    int right = -1;
    int colouredLeft = -1;
    int colouredRight = -1;
};

Ink inkIn(const QImage& image, const QRect& patch, QRgb textColour) {
    const QRgb background = backgroundOf(image, patch);
    Ink ink;
    const auto widen = [](int& left, int& right, int x) {
        left = left < 0 ? x : std::min(left, x);
        right = std::max(right, x);
    };
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (distance(pixel, background) < 48) {
                continue;
            }
            widen(ink.left, ink.right, x);
            if (distance(pixel, textColour) < 40) {
                ++ink.inTextColour;
            } else if (chroma(pixel) >= 40) {
                ++ink.coloured;
                widen(ink.colouredLeft, ink.colouredRight, x);
            }
        }
    }
    return ink;
}

// The control as it shows over the window behind it (the composer's editor leaves its
// background to what holds it).
QImage shot(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ThemeController::themeOf(widget).colorScheme.surface);
    QPainter painter(&image);
    painter.drawImage(0, 0, widget->grab().toImage());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The glyphs `text` shapes to in `font`, and their fonts.
std::pair<int, std::string> glyphsOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        glyphs += int(run.glyphIndexes().size());
        families << run.rawFont().familyName();
    }
    return {glyphs, families.join(QStringLiteral(", ")).toStdString()};
}

// The same for the first run of `document`, in the font the document draws it with.
std::pair<int, std::string> glyphsOf(const QTextDocument* document) {
    const QTextFragment run = document->firstBlock().begin().fragment();
    return glyphsOf(run.text(), run.charFormat().font().resolve(document->defaultFont()));
}

// Each control that draws message text, set up as the app sets its fonts and theme.
class EmojiTextTest : public ::testing::TestWithParam<AppThemeMode> {
protected:
    void SetUp() override {
        ThemeController::instance().setThemeMode(GetParam());
        window.resize(400, 300);
        window.show();
    }
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }

    // A control of one path showing `text`, and the part of it where text is drawn.
    using Make = std::function<QWidget*(const QString& text)>;
    using Patch = std::function<QRect(QWidget*)>;

    // The toned emoji is one colour picture: no pixel of it in the text colour, which a
    // monochrome fallback draws with, and colour across all of it, where a hand split from
    // its skin tone is a plain hand beside a colour swatch.
    static void expectColourPicture(const Make& make, const Patch& patch) {
        // Spaces after it keep the background the patch's most common colour.
        std::unique_ptr<QWidget> block(make(QStringLiteral("█      ")));
        const QImage blockShot = shot(block.get());
        const QRect blockPatch = patch(block.get()).intersected(blockShot.rect());
        // The full block's core is the text colour: the pixel farthest from the background.
        const QRgb background = backgroundOf(blockShot, blockPatch);
        QRgb textColour = background;
        for (int y = blockPatch.top(); y <= blockPatch.bottom(); ++y) {
            for (int x = blockPatch.left(); x <= blockPatch.right(); ++x) {
                if (distance(blockShot.pixel(x, y), background) >
                    distance(textColour, background)) {
                    textColour = blockShot.pixel(x, y);
                }
            }
        }
        ASSERT_GE(distance(textColour, background), 96) << "no text colour found";

        std::unique_ptr<QWidget> emoji(make(kToned));
        const QImage emojiShot = shot(emoji.get());
        const Ink ink =
            inkIn(emojiShot, patch(emoji.get()).intersected(emojiShot.rect()), textColour);
        ASSERT_GE(ink.left, 0) << "nothing drawn";
        EXPECT_GE(ink.coloured, 20);
        EXPECT_LE(ink.inTextColour, 2);
        const int drawn = ink.right - ink.left + 1;
        const int coloured = ink.colouredRight - ink.colouredLeft + 1;
        EXPECT_GE(coloured * 10, drawn * 8)
            << "coloured " << coloured << " px of " << drawn << " px drawn";
    }

    // Shows `widget` in the window and gives it back for the caller to own.
    QWidget* shown(QWidget* widget) {
        widget->setParent(&window);
        widget->adjustSize();
        widget->show();
        QApplication::processEvents();
        return widget;
    }

    QWidget window;
};

TEST_P(EmojiTextTest, AMessageBodyDrawsAToneEmojiAsOneColourPicture) {
    const Make body = [this](const QString& text) {
        DeltaContentOptions options;
        options.content = text;
        auto* content = new DeltaContent(nullptr, options);
        content->setFixedWidth(200);
        return shown(content);
    };
    std::unique_ptr<QWidget> shownBody(body(kToned));
    auto* content = static_cast<DeltaContent*>(shownBody.get());
    ASSERT_NE(content->rendering(), nullptr);
    const auto [glyphs, families] = glyphsOf(content->rendering()->document());
    EXPECT_EQ(glyphs, 1);
    EXPECT_EQ(families, AppFonts::emojiFamily().toStdString());
    expectColourPicture(body, [](QWidget* widget) { return widget->rect(); });
}

TEST_P(EmojiTextTest, TheComposerDrawsAToneEmojiAsOneColourPicture) {
    MentionTextEditingController controller;
    const Make field = [this, &controller](const QString& text) {
        controller.setText(text);
        auto* editor = new MentionTextField(&controller, std::make_shared<MemoryImageCache>());
        editor->setFixedWidth(200);
        return shown(editor);
    };
    std::unique_ptr<QWidget> shownField(field(kToned));
    auto* editor = static_cast<MentionTextField*>(shownField.get());
    ASSERT_EQ(editor->toPlainText(), kToned);
    const auto [glyphs, families] = glyphsOf(editor->document());
    EXPECT_EQ(glyphs, 1);
    EXPECT_EQ(families, AppFonts::emojiFamily().toStdString());
    shownField.reset();
    expectColourPicture(field, [](QWidget* widget) {
        return static_cast<MentionTextField*>(widget)->viewport()->geometry().adjusted(1, 1, -1,
                                                                                       -1);
    });
}

TEST_P(EmojiTextTest, ABubbleLabelDrawsAToneEmojiAsOneColourPicture) {
    const Make label = [this](const QString& text) { return shown(new BubbleTextLabel(text)); };
    std::unique_ptr<QWidget> shownLabel(label(kToned));
    const auto [glyphs, families] = glyphsOf(kToned, shownLabel->font());
    EXPECT_EQ(glyphs, 1);
    EXPECT_EQ(families, AppFonts::emojiFamily().toStdString());
    expectColourPicture(label, [](QWidget* widget) { return widget->rect(); });
}

TEST_P(EmojiTextTest, AReactionChipDrawsAToneEmojiAsOneColourPicture) {
    const Make chips = [this](const QString& text) {
        auto* pane = new MessageElementPane;
        auto* line = new QHBoxLayout(pane);
        line->setContentsMargins(0, 0, 0, 0);
        line->addItem(new ReactionChipRow({{text, 1}}, {}, false, {}, MessageRowLook::of(pane)));
        return shown(pane);
    };
    // Inside the chip's border and rounded corners.
    expectColourPicture(chips, [](QWidget* widget) {
        const std::vector<MessageLayoutElement*> parts =
            static_cast<MessageElementPane*>(widget)->elements();
        return parts.empty() ? QRect() : parts.front()->rect.adjusted(5, 3, -5, -3);
    });
}

INSTANTIATE_TEST_SUITE_P(Themes, EmojiTextTest,
                         ::testing::Values(AppThemeMode::light, AppThemeMode::dark),
                         [](const ::testing::TestParamInfo<AppThemeMode>& info) {
                             return info.param == AppThemeMode::light ? "light" : "dark";
                         });

} // namespace
