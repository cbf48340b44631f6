#include "features/conversation/presentation/widgets/bubble/message_reaction_chips.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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

// Painted chips must be the buttons they replace, pixel for pixel and in size, at the
// row's own size and in a wider or taller place.
TEST(MessageReactionChips, LookAndSizeAsTheirPushButtonsDid) {
    for (const bool isMe : {false, true}) {
        auto* painted = new MessageReactionChips(kReactions, {}, isMe, {});
        const QString sheet = painted->styleSheet();
        auto* buttons = buttonRow(sheet, isMe, painted->chipTexts());
        buttons->ensurePolished();
        painted->ensurePolished();
        ASSERT_EQ(painted->sizeHint(), buttons->sizeHint()) << isMe;
        const QSize hint = painted->sizeHint();
        for (const QSize size : {hint, hint + QSize(60, 0), hint + QSize(0, 9)}) {
            auto* again = new MessageReactionChips(kReactions, {}, isMe, {});
            EXPECT_EQ(shot(again, size), shot(buttonRow(sheet, isMe, again->chipTexts()), size))
                << "own " << isMe << " at " << size.width() << " x " << size.height();
        }
        delete painted;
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
