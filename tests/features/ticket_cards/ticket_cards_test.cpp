/*
 * Shows the ticket card, meta chip, empty view and app bar action on their own and checks their
 * geometry, fonts, texts and colours, in places by reading rendered pixels. Cases that depend on
 * the theme hold a ThemeFor for one loop pass, so the next pass and the next test start from
 * light. Where children are placed by layouts, the widget is shown and pending events are
 * processed before positions are read.
 */
#include "ticket_cards_fixture.h"

#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/views/empty_state_view.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"
#include "features/todo/presentation/widgets/todo_empty_view.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The widget is returned without a parent. The section card test maps its position into the card,
// which works only once the card has made it a descendant.
QWidget* sizedChild(int width, int height) {
    auto* child = new QWidget;
    child->setFixedSize(width, height);
    return child;
}

// The colour `widget` paints at `point`.
QColor pixelAt(QWidget* widget, QPoint point) {
    // `point` is in logical pixels while the grabbed image is in device pixels, hence the scaling:
    // at a ratio of 2, (8, 36) reads the image at (16, 72).
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

} // namespace

TEST(RequestTicketCardTest, TheBorderIsTheGivenColourOrTheTicketOutlineOfTheTheme) {
    struct Case {
        bool dark;
        std::optional<QColor> given;
    };
    // Crosses both themes with and without a given colour, so a given colour has to win in light
    // and in dark.
    for (const Case& c : {Case{false, std::nullopt}, Case{true, std::nullopt},
                          Case{false, QColor(0xFFDC3545)}, Case{true, QColor(0xFFDC3545)}}) {
        SCOPED_TRACE(testing::Message() << "dark " << c.dark << " given " << c.given.has_value());
        // Declared before the card, so it is destroyed after it and the card lives its whole life
        // under one theme.
        ThemeFor theme(c.dark);
        const AppThemeData& data = ThemeController::instance().theme();
        RequestTicketCard card(sizedChild(100, 40), QMargins(16, 16, 16, 16), c.given);
        card.resize(300, 72);
        card.show();
        // A given colour comes first. Without one, dark takes its outline from the colour scheme,
        // while light uses a fixed colour that is not read from the scheme.
        const QColor expected =
            c.given ? *c.given
                    : (c.dark ? data.colorScheme.surfaceContainerHigh() : QColor(0xFFCDD2FF));
        EXPECT_EQ(card.borderColorShown(), expected);
        // The middle of the left edge is the border, inside it the surface.
        EXPECT_EQ(pixelAt(&card, QPoint(0, 36)), expected);
        // The card is 72 high (16 + 40 + 16), so y 36 is its middle, and x 8 is halfway into the
        // 16 wide left margin: past the border and before the child, where the surface shows.
        EXPECT_EQ(pixelAt(&card, QPoint(8, 36)), data.colorScheme.surface);
        EXPECT_EQ(card.child()->geometry().topLeft(), QPoint(16, 16));
    }
}

TEST(RequestTicketCardTest, ASectionCardStartsWithItsIconAndGapOnlyWhenItHasAnIcon) {
    struct Case {
        QString icon;
        int titleX;
    };
    // Without an icon the title starts at the card's padding of 20. With one, the 24 wide icon and
    // the gap come before it, so the gap must not be left behind when the icon is missing.
    for (const Case& c :
         {Case{QString(), 20}, Case{QStringLiteral("assets/svgs/ticket_icon.svg"),
                                    20 + 24 + RequestTicketSectionCard::kIconGap}}) {
        SCOPED_TRACE(c.icon.toStdString());
        auto* content = sizedChild(200, 30);
        RequestTicketSectionCard card(QStringLiteral("Approval Information"), c.icon, content);
        card.resize(420, card.sizeHint().height());
        card.show();
        // Lets the pending layout requests run, as the positions below are read from laid out
        // children.
        QApplication::processEvents();
        EXPECT_EQ(card.titleLabel()->mapTo(&card, QPoint(0, 0)).x(), c.titleX);
        EXPECT_EQ(card.titleLabel()->text(), "Approval Information");
        EXPECT_EQ(card.titleLabel()->font().pixelSize(), 18);
        EXPECT_EQ(card.titleLabel()->font().weight(), QFont::DemiBold);
        // icon() is null when the path is empty, so the size check below needs its guard.
        EXPECT_EQ(card.icon() != nullptr, !c.icon.isEmpty());
        if (card.icon()) {
            EXPECT_EQ(card.icon()->size(), QSize(24, 24));
        }
        // The content is 16 below the header row and stretched to the card's inner width.
        const QRect header = card.titleLabel()->geometry();
        const QPoint contentTop = content->mapTo(&card, QPoint(0, 0));
        // A lower bound and not an equality, because the header row can be taller than the title,
        // for example with the 24 high icon beside it.
        EXPECT_GE(contentTop.y(), card.titleLabel()->mapTo(&card, QPoint(0, 0)).y() +
                                      header.height() + RequestTicketSectionCard::kHeaderGap);
        EXPECT_EQ(contentTop.x(), 20);
    }
}

TEST(RequestTicketMetaChipTest, BoxedChipsAreFilledAndPaddedPlainOnesTakeOnlyTheirContent) {
    for (const bool dark : {false, true}) {
        ThemeFor theme(dark);
        const AppThemeData& data = ThemeController::instance().theme();
        RequestTicketMetaChip boxed(QStringLiteral("assets/svgs/briefcase_person_icon.svg"),
                                    QStringLiteral("Accountant"), true);
        RequestTicketMetaChip plain(QStringLiteral("assets/svgs/briefcase_icon.svg"),
                                    QStringLiteral("Shwe Pyi"), false);
        // No parent layout sizes these chips, so each is given its own size hint. The positions
        // below then show the chip's padding and no stretching.
        for (RequestTicketMetaChip* chip : {&boxed, &plain}) {
            chip->resize(chip->sizeHint());
            chip->show();
        }
        QApplication::processEvents();
        EXPECT_EQ(boxed.fillColor(),
                  dark ? data.colorScheme.surfaceContainerHigh() : QColor(0xFFF4F6FF));
        // An invalid QColor stands for no fill at all, which differs from a fill in the surface
        // colour.
        EXPECT_FALSE(plain.fillColor().isValid());
        // Reads the painted pixel too, so a getter that reports the right fill without it being
        // drawn does not pass.
        EXPECT_EQ(pixelAt(&boxed, QPoint(3, boxed.height() / 2)), boxed.fillColor());
        // With no padding the plain chip's icon touches the left edge, while the boxed one's is
        // pushed in.
        EXPECT_EQ(plain.icon()->geometry().left(), 0);
        EXPECT_GT(boxed.icon()->geometry().left(), 0);
        for (RequestTicketMetaChip* chip : {&boxed, &plain}) {
            EXPECT_EQ(chip->icon()->size(), QSize(16, 16));
            EXPECT_EQ(chip->label()->font().pixelSize(), 13);
            EXPECT_EQ(chip->icon()->color(), chip->label()->palette().color(QPalette::WindowText))
                << "icon and text share the muted colour";
        }
        EXPECT_EQ(boxed.accessibleName(), "Accountant");
    }
}

TEST(RequestTicketMetaChipTest, ALongTextIsCutToOneLineInTheWidthGiven) {
    RequestTicketMetaChip chip(QStringLiteral("assets/svgs/nav/loft_building_icon.svg"),
                               QStringLiteral("Customer Experience and Support Operations"), true);
    // Taken before the resize. The last check compares it with 120 to prove that the text really
    // lacked room, since otherwise the cut would not have been tested.
    const int full = chip.sizeHint().width();
    chip.resize(120, chip.sizeHint().height());
    chip.show();
    QApplication::processEvents();
    // The label holds the shortened text ending in an ellipsis (U+2026), while the chip's own
    // text() stays whole for callers.
    EXPECT_LT(chip.label()->text().size(), chip.text().size());
    EXPECT_TRUE(chip.label()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(chip.text(), "Customer Experience and Support Operations");
    EXPECT_GT(full, 120);
}

TEST(TodoEmptyViewTest, ShowsTheTicketIllustrationAndItsTextsInBothLanguages) {
    QWidget host;
    // The language scope sits on the host and exists before the view is built. The locale switch
    // at the end goes through it.
    auto* scope = new AppLocalizationsScope(&host, AppLocalizationsScope::Kind::Local);
    // The layout installs itself on the host, which owns it from then on and gives it back through
    // layout().
    new QVBoxLayout(&host);
    auto* view = new TodoEmptyView(&host);
    host.layout()->addWidget(view);
    host.resize(600, 500);
    host.show();
    QApplication::processEvents();
    EmptyStateView* empty = view->emptyState();
    EXPECT_EQ(empty->title(), "No data here");
    EXPECT_EQ(empty->subtitle(), "Start creating ticket to report a bug or request support.");
    auto* icon = empty->findChild<CommonSvg*>();
    // Asserted, not just expected, because the pointer is dereferenced right after.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->iconPath(), "assets/svgs/ticket_empty.svg");
    EXPECT_TRUE(icon->hasPicture()) << "the illustration ships with the app";
    EXPECT_EQ(icon->size(), QSize(100, 100));
    QList<QLabel*> labels = empty->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->font().pixelSize(), 16);
    EXPECT_EQ(labels[1]->font().pixelSize(), 13);
    // QRect::bottom() is top + height - 1, so the extra 1 gives the true gap: an icon from 0 to 99
    // and a label at 116 are 116 - 99 - 1 = 16 apart.
    EXPECT_EQ(labels[0]->geometry().top() - icon->geometry().bottom() - 1, 16);
    // Centred across the space it is given.
    const QRect shown(empty->mapTo(&host, QPoint(0, 0)), empty->size());
    // The tolerance of 2 leaves room for the rounding of odd sizes.
    EXPECT_NEAR(shown.center().x(), host.rect().center().x(), 2);
    EXPECT_NEAR(shown.center().y(), host.rect().center().y(), 2);

    // The same view stays alive, so its texts have to follow the new locale in place. The checks
    // ask for a different text, not an exact one, which leaves the wording of the translation free
    // to change.
    scope->setLocale(AppLocale::myanmar());
    EXPECT_NE(empty->title(), "No data here");
    EXPECT_FALSE(empty->subtitle().isEmpty());
    EXPECT_NE(empty->subtitle(), "Start creating ticket to report a bug or request support.");
}

TEST(TaskAppBarActionTest, ABrandTintedIconNamedByItsTooltipThatTheKeyboardPresses) {
    // Declared before the host, so the counter outlives the button whose callback refers to it.
    int presses = 0;
    QWidget host;
    auto* action = new TaskAppBarAction(
        QStringLiteral("assets/svgs/filter_sliders_icon.svg"), QStringLiteral("Filter"),
        [&presses] { ++presses; }, &host);
    host.show();
    EXPECT_EQ(action->toolTip(), "Filter");
    EXPECT_EQ(action->accessibleName(), "Filter");
    EXPECT_EQ(action->iconPath(), "assets/svgs/filter_sliders_icon.svg");
    EXPECT_NE(action->focusPolicy() & Qt::TabFocus, 0);
    // The button is not rebuilt between themes, so its tint has to follow the switch, and it has
    // to do so without events being processed first.
    for (const bool dark : {false, true}) {
        ThemeFor theme(dark);
        EXPECT_EQ(action->iconTint(), appColors(ThemeController::instance().theme()).brandText);
    }
    // One mouse click and one Space press through the focused button add up to the two presses
    // expected below.
    QTest::mouseClick(action, Qt::LeftButton);
    action->setFocus();
    QTest::keyClick(action, Qt::Key_Space);
    EXPECT_EQ(presses, 2);
}
