#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QList<std::pair<QString, int>> kReactions = {
    {QStringLiteral("👍"), 3}, {QStringLiteral("❤️"), 1}, {QStringLiteral("🙏"), 12}};

// The style the chips' push buttons had, under the application's own sheet (whose button
// rule gave their text its size, weight and colour): what users saw.
QString chipButtonSheet(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    const AppSemanticColors& colors = theme.colors;
    return AppTheme::styleSheet(theme) +
           QStringLiteral("QPushButton#reactionChip{border:1px solid %1;border-radius:10px;"
                          "padding:1px 6px;background:%2;}")
               .arg(colors.fieldBorder.name(), colors.panelBg.name());
}

// The row the chips were before they were painted: a push button per chip under that
// style, in a box with the same margins and spacing.
QWidget* buttonRow(const QString& styleSheet, bool isMe, const QStringList& texts) {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(4);
    if (isMe) {
        box->addStretch(1);
    }
    row->setStyleSheet(styleSheet);
    for (const QString& text : texts) {
        auto* chip = new QPushButton(text, row);
        chip->setObjectName(QStringLiteral("reactionChip"));
        chip->setFlat(true);
        box->addWidget(chip);
    }
    if (!isMe) {
        box->addStretch(1);
    }
    return row;
}

// Chips are kept drawn over nothing and blended where they stand: where the border's edge
// lies over the fill's, the two blends round apart by one level at most. Anything else (a
// wrong look, place or text) differs by far more.
testing::AssertionResult sameWithinOneLevel(const QImage& painted, const QImage& buttons) {
    if (painted.size() != buttons.size()) {
        return testing::AssertionFailure() << "sizes differ";
    }
    int off = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb a = painted.pixel(x, y);
            const QRgb b = buttons.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1) {
                ++off;
            }
        }
    }
    if (off > 0) {
        return testing::AssertionFailure() << off << " pixels differ by more than one level";
    }
    return testing::AssertionSuccess();
}

QImage shot(QWidget* row, QSize size) {
    QWidget host;
    host.setStyleSheet(QString());
    row->setParent(&host);
    row->setGeometry(QRect(QPoint(3, 2), size));
    host.resize(size + QSize(6, 4));
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    QApplication::processEvents();
    QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xEB, 0xED, 0xFF));
    host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    row->setParent(nullptr);
    delete row;
    return image;
}

// Chips as a bubble's footer holds them: a row item in a pane that paints it.
struct ChipPane {
    explicit ChipPane(bool isMe, std::function<void(QString)> onTap = {},
                      QHash<QString, QStringList> reactors = {}, QWidget* parent = nullptr)
        : pane(new MessageElementPane(parent)) {
        auto* line = new QHBoxLayout(pane);
        line->setContentsMargins(0, 0, 0, 0);
        row = new ReactionChipRow(kReactions, std::move(onTap), isMe, reactors,
                                  MessageRowLook::of(pane));
        line->addItem(row);
    }
    MessageElementPane* pane;
    ReactionChipRow* row;
};

// Painted chips must be the buttons they replace, in size and pixel for pixel, at the row's
// own size and in a wider or taller place.
TEST(ReactionChipRow, LookAndSizeAsTheirPushButtonsDid) {
    for (const bool isMe : {false, true}) {
        ChipPane painted(isMe);
        const QString sheet = chipButtonSheet(painted.pane);
        auto* buttons = buttonRow(sheet, isMe, painted.row->chipTexts());
        buttons->ensurePolished();
        ASSERT_EQ(painted.pane->sizeHint(), buttons->sizeHint()) << isMe;
        const QSize hint = painted.pane->sizeHint();
        for (const QSize size : {hint, hint + QSize(60, 0), hint + QSize(0, 9)}) {
            ChipPane again(isMe);
            EXPECT_TRUE(sameWithinOneLevel(
                shot(again.pane, size), shot(buttonRow(sheet, isMe, again.row->chipTexts()), size)))
                << "own " << isMe << " at " << size.width() << " x " << size.height();
        }
        delete painted.pane;
        delete buttons;
    }
}

// The chips paint from the row's look, whatever style sheet lies above them: under a
// sheet restyling push buttons they look as anywhere else.
TEST(ReactionChipRow, ASheetAboveTheChipsLeavesTheirLook) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* plain = new QWidget(&window);
    auto* styled = new QWidget(&window);
    styled->setStyleSheet(QStringLiteral("QPushButton{color:#c00000;font-size:19px;}"));
    plain->setGeometry(0, 0, 300, 60);
    styled->setGeometry(0, 60, 300, 60);
    window.resize(300, 120);
    window.show();
    const auto image = [](QWidget* row) {
        QImage shot(row->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(0xEB, 0xED, 0xFF));
        row->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        return shot;
    };
    std::vector<QImage> shots;
    for (QWidget* parent : {plain, styled}) {
        ChipPane chips(false, {}, {}, parent);
        chips.pane->setGeometry(QRect(QPoint(0, 0), chips.pane->sizeHint()));
        chips.pane->show();
        QApplication::processEvents();
        shots.push_back(image(chips.pane));
        delete chips.pane;
    }
    EXPECT_TRUE(sameWithinOneLevel(shots[0], shots[1]));
}

// A chip held down looks as its push button held down did.
TEST(ReactionChipRow, APressedChipLooksAsItsButtonDid) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(300, 80);
    window.show();
    const auto image = [](QWidget* row) {
        QImage shot(row->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(0xEB, 0xED, 0xFF));
        row->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        return shot;
    };
    const QString sheet = chipButtonSheet(&window);
    for (const bool pressed : {false, true}) {
        ChipPane chips(
            false, [](const QString&) {}, {}, &window);
        auto* buttons = buttonRow(sheet, false, chips.row->chipTexts());
        buttons->setParent(&window);
        chips.pane->setGeometry(QRect(QPoint(0, 0), chips.pane->sizeHint()));
        buttons->setGeometry(QRect(QPoint(0, 0), buttons->sizeHint()));
        chips.pane->show();
        buttons->show();
        QApplication::processEvents();
        if (pressed) {
            QTest::mousePress(chips.pane, Qt::LeftButton, {}, chips.row->chip(0)->rect.center());
            buttons->findChildren<QPushButton*>().at(0)->setDown(true);
        }
        EXPECT_TRUE(sameWithinOneLevel(image(chips.pane), image(buttons))) << "pressed " << pressed;
        if (pressed) {
            QTest::mouseRelease(chips.pane, Qt::LeftButton, {}, QPoint(-5, -5));
        }
        delete chips.pane;
        delete buttons;
    }
}

TEST(ReactionChipRow, AClickOnAChipReactsWithItsEmoji) {
    QStringList tapped;
    QHash<QString, QStringList> users{{QStringLiteral("❤️"), {"Ann", "Bo"}}};
    ChipPane chips(
        false, [&tapped](const QString& emoji) { tapped << emoji; }, users);
    std::unique_ptr<QWidget> owner(chips.pane);
    MessageElementPane& row = *chips.pane;
    row.resize(row.sizeHint() + QSize(40, 0));
    row.setAttribute(Qt::WA_DontShowOnScreen);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(chips.row->chipTexts(), (QStringList{"👍 3", "❤️", "🙏 12"}));
    EXPECT_EQ(chips.row->chip(1)->toolTip(), QStringLiteral("Ann, Bo"));
    const auto chipRect = [&chips](int index) { return chips.row->chip(index)->rect; };

    QTest::mouseClick(&row, Qt::LeftButton, {}, chipRect(1).center());
    // Between two chips, and past the last one: nothing.
    QTest::mouseClick(&row, Qt::LeftButton, {},
                      QPoint(chipRect(0).right() + 2, chipRect(0).center().y()));
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() - 3, row.height() / 2));
    // Pressed on one chip, released on another: no click.
    QTest::mousePress(&row, Qt::LeftButton, {}, chipRect(0).center());
    QTest::mouseRelease(&row, Qt::LeftButton, {}, chipRect(2).center());
    EXPECT_EQ(tapped, QStringList{"❤️"});

    // Screen readers see a button per chip, named by what it shows, pressable.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
    ASSERT_TRUE(accessible);
    ASSERT_EQ(accessible->childCount(), 3);
    QAccessibleInterface* chip = accessible->child(2);
    EXPECT_EQ(chip->role(), QAccessible::Button);
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("🙏 12"));
    EXPECT_EQ(accessible->child(1)->text(QAccessible::Description), QStringLiteral("Ann, Bo"));
    ASSERT_TRUE(chip->actionInterface());
    chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tapped, (QStringList{"❤️", "🙏"}));
}

} // namespace
