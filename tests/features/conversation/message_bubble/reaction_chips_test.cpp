#include "features/conversation/presentation/widgets/bubble/message_reaction_chips.h"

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

// The row the chips were before they were painted: a push button per chip under the
// row's style sheet, in a box with the same margins and spacing.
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

// Painted chips must be the buttons they replace, in size and (to a level) pixel for pixel,
// at the row's own size and in a wider or taller place.
TEST(MessageReactionChips, LookAndSizeAsTheirPushButtonsDid) {
    for (const bool isMe : {false, true}) {
        auto* painted = new MessageReactionChips(kReactions, {}, isMe, {});
        const QString sheet = MessageReactionChips::chipStyleSheet(painted);
        auto* buttons = buttonRow(sheet, isMe, painted->chipTexts());
        buttons->ensurePolished();
        painted->ensurePolished();
        ASSERT_EQ(painted->sizeHint(), buttons->sizeHint()) << isMe;
        const QSize hint = painted->sizeHint();
        for (const QSize size : {hint, hint + QSize(60, 0), hint + QSize(0, 9)}) {
            auto* again = new MessageReactionChips(kReactions, {}, isMe, {});
            EXPECT_TRUE(sameWithinOneLevel(shot(again, size),
                                           shot(buttonRow(sheet, isMe, again->chipTexts()), size)))
                << "own " << isMe << " at " << size.width() << " x " << size.height();
        }
        delete painted;
        delete buttons;
    }
}

// Rows share the look of their chips only where it is the same: a row under a sheet of its
// own takes that sheet's look, a row elsewhere in the same window does not.
TEST(MessageReactionChips, RowsUnderAnotherStyleSheetTakeThatLook) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* plain = new QWidget(&window);
    auto* styled = new QWidget(&window);
    styled->setStyleSheet(QStringLiteral("QPushButton{color:#c00000;font-size:19px;}"));
    plain->setGeometry(0, 0, 300, 60);
    styled->setGeometry(0, 60, 300, 60);
    window.resize(300, 120);
    const auto placed = [](QWidget* row, QWidget* parent) {
        row->setParent(parent);
        row->setGeometry(QRect(QPoint(0, 0), row->sizeHint()));
        row->show();
        return row;
    };
    // Painted first in the plain place, then under the sheet, then plain again.
    auto* first = new MessageReactionChips(kReactions, {}, false, {});
    const QString sheet = MessageReactionChips::chipStyleSheet(first);
    placed(first, plain);
    window.show();
    QApplication::processEvents();
    const auto image = [](QWidget* row) {
        QImage shot(row->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(0xEB, 0xED, 0xFF));
        row->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        return shot;
    };
    for (QWidget* parent : {plain, styled, plain}) {
        auto* row = new MessageReactionChips(kReactions, {}, false, {}, parent);
        auto* buttons = buttonRow(sheet, false, row->chipTexts());
        buttons->setParent(parent);
        row->setGeometry(QRect(QPoint(0, 0), row->sizeHint()));
        buttons->setGeometry(QRect(QPoint(0, 0), buttons->sizeHint()));
        row->show();
        buttons->show();
        QApplication::processEvents();
        SCOPED_TRACE(parent == styled ? "under the sheet" : "plain");
        EXPECT_EQ(row->sizeHint(), buttons->sizeHint());
        EXPECT_TRUE(sameWithinOneLevel(image(row), image(buttons)));
        if (parent == styled) {
            EXPECT_GT(row->sizeHint().height(), first->sizeHint().height());
        }
        delete row;
        delete buttons;
    }
}

// The look goes with the row it was made in: a later row, whose chips' sizes are known
// already, draws a chip it has not drawn before (a pressed one) in the sheet's look.
TEST(MessageReactionChips, ALaterRowDrawsAPressedChipAsItsButtonLooks) {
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
    const QString sheet = MessageReactionChips::chipStyleSheet(&window);
    for (const bool pressed : {false, true}) {
        auto* row = new MessageReactionChips(kReactions, {}, false, {}, &window);
        auto* buttons = buttonRow(sheet, false, row->chipTexts());
        buttons->setParent(&window);
        row->setGeometry(QRect(QPoint(0, 0), row->sizeHint()));
        buttons->setGeometry(QRect(QPoint(0, 0), buttons->sizeHint()));
        row->show();
        buttons->show();
        QApplication::processEvents();
        if (pressed) {
            QTest::mousePress(row, Qt::LeftButton, {}, row->chipRect(0).center());
            buttons->findChildren<QPushButton*>().at(0)->setDown(true);
        }
        EXPECT_TRUE(sameWithinOneLevel(image(row), image(buttons))) << "pressed " << pressed;
        if (pressed) {
            QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(-5, -5));
        }
        delete row;
        delete buttons;
    }
}

TEST(MessageReactionChips, AClickOnAChipReactsWithItsEmoji) {
    QStringList tapped;
    QHash<QString, QStringList> users{{QStringLiteral("❤️"), {"Ann", "Bo"}}};
    MessageReactionChips row(
        kReactions, [&tapped](const QString& emoji) { tapped << emoji; }, false, users);
    row.resize(row.sizeHint() + QSize(40, 0));
    row.setAttribute(Qt::WA_DontShowOnScreen);
    row.show();
    EXPECT_EQ(row.chipTexts(), (QStringList{"👍 3", "❤️", "🙏 12"}));
    EXPECT_EQ(row.namesFor(QStringLiteral("❤️")), QStringLiteral("Ann, Bo"));

    QTest::mouseClick(&row, Qt::LeftButton, {}, row.chipRect(1).center());
    // Between two chips, and past the last one: nothing.
    QTest::mouseClick(&row, Qt::LeftButton, {},
                      QPoint(row.chipRect(0).right() + 2, row.chipRect(0).center().y()));
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() - 3, row.height() / 2));
    // Pressed on one chip, released on another: no click.
    QTest::mousePress(&row, Qt::LeftButton, {}, row.chipRect(0).center());
    QTest::mouseRelease(&row, Qt::LeftButton, {}, row.chipRect(2).center());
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
