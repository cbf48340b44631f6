/*
 * Builds two gallery pages, one with buttons and small controls and one with loading indicators.
 * Controls are created without a parent, grouped side by side by the row helper and then added to
 * the page's layout, which takes them over. Most controls get callbacks that do nothing, and an
 * empty callback is used where the disabled state is to be shown. On the loading page the animated
 * widgets are set to chosen phases, so that several moments of a movement can be compared next to
 * each other.
 */
#include "gallery_section.h"

#include "common_widget/buttons/action_chip_button.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_button.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_split_outlined_button.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/search_close_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/loading/ai_robot_loader.h"
#include "common_widget/loading/animated_dots.h"
#include "common_widget/loading/app_loading_text.h"
#include "common_widget/loading/app_skeleton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The unnamed namespace keeps this helper private to its source file, so it does not clash with
// the function of the same name and signature that the base controls page defines for itself.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// Centring each widget vertically lets it keep its own height, so tall and low controls can share
// a row. The stretch at the end pushes them together on the left. The layout makes the holder
// their parent, and the holder itself gets one when the caller adds it.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets) {
        layout->addWidget(w, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return holder;
}

// Returns a new widget on each call. A widget can have one parent only, so two buttons cannot
// share an icon.
CommonSvg* icon(const QString& path) {
    return new CommonSvg(path, 20, 20);
}

QWidget* controlsPage() {
    auto* page = new QWidget;
    page->setFixedWidth(1000);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    // Holds the next free row. In the two-column parts the left cell passes r and the right one
    // r++, so both land in the same row: the captions of the floating and the small buttons share
    // row 2, and their controls share row 3.
    int r = 0;

    grid->addWidget(caption(QStringLiteral("CommonSplitOutlinedButton")), r++, 0, 1, 2);
    auto* split = new CommonSplitOutlinedButton(
        QStringLiteral("Sub-report"), icon(QStringLiteral("assets/svgs/plus_icon.svg")), [] {},
        [] {});
    split->setFixedWidth(220);
    // The first callback is empty and the second is set, so only the label part has no action. The
    // other half of the button keeps its own.
    auto* splitOff =
        new CommonSplitOutlinedButton(QStringLiteral("Disabled label part"),
                                      icon(QStringLiteral("assets/svgs/plus_icon.svg")), {}, [] {});
    splitOff->setFixedWidth(220);
    // The label is longer than the fixed width of 220 can hold, which shows how the button deals
    // with text that does not fit.
    auto* splitRed = new CommonSplitOutlinedButton(
        QStringLiteral("A long label that does not fit"),
        icon(QStringLiteral("assets/svgs/three_dots_icon.svg")), [] {}, [] {});
    // The value is read as alpha, red, green, blue. The leading FF makes the colour opaque;
    // fromRgba would treat a value without it as fully transparent.
    splitRed->setColor(QColor::fromRgba(0xFFEF4444));
    splitRed->setFixedWidth(220);
    grid->addWidget(row({split, splitOff, splitRed}), r++, 0, 1, 2);

    grid->addWidget(caption(QStringLiteral("CommonFloatingActionButton")), r, 0);
    grid->addWidget(caption(QStringLiteral("Small icon buttons")), r++, 1);
    auto* fab = new CommonFloatingActionButton([] {});
    fab->setTooltip(QStringLiteral("Add"));
    // The button is given two icons, a plus at construction and a cross for the active state, and
    // is then switched to active.
    auto* fabActive = new CommonFloatingActionButton(
        [] {}, new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 24, 24));
    fabActive->setActiveIcon(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 24, 24));
    fabActive->setIsActive(true);
    // This button has no callback and is also disabled explicitly through the widget's own flag.
    auto* fabOff = new CommonFloatingActionButton({});
    fabOff->setEnabled(false);
    grid->addWidget(row({fab, fabActive, fabOff}), r, 0);
    grid->addWidget(
        row({new ActionChipButton(
                 QStringLiteral("assets/icons/lucide/pencil.svg"), QStringLiteral("Edit"), [] {},
                 QColor::fromRgba(0xFF235BFF), QColor::fromRgba(0xFFE2EAFF)),
             new ActionChipButton(
                 QStringLiteral("assets/icons/lucide/trash-2.svg"), QStringLiteral("Delete"), [] {},
                 QColor::fromRgba(0xFFFA2B0F), QColor::fromRgba(0xFFFFE4E2)),
             new ActionChipButton(
                 QStringLiteral("assets/icons/lucide/smile.svg"), QStringLiteral("React"), [] {},
                 QColor::fromRgba(0xFF6200E8), QColor::fromRgba(0xFFF1F0FF)),
             new SearchCloseButton([] {}), new CopyActionButton([] {}, QStringLiteral("Copy"))}),
        r++, 1);

    grid->addWidget(caption(QStringLiteral("CommonCheckBox")), r, 0);
    grid->addWidget(caption(QStringLiteral("CommonRadio")), r++, 1);
    auto* checked = new CommonCheckBox(
        true, [] {}, new QLabel(QStringLiteral("Ticked")));
    auto* clear = new CommonCheckBox(
        false, [] {}, new QLabel(QStringLiteral("Clear")));
    auto* dimmed = new CommonCheckBox(
        false, [] {}, new QLabel(QStringLiteral("Dimmed")));
    dimmed->setDimmed(true);
    // Without a label argument the box stands alone.
    auto* bare = new CommonCheckBox(true, [] {});
    grid->addWidget(row({checked, clear, dimmed, bare}), r, 0);
    // The first argument is the button's own value and the second is the value currently chosen in
    // its group. Here both are "a", so the button is selected; the next one compares "b" with "a"
    // and is not. The third has no chosen value at all, so its 3 matches nothing.
    auto* radioA = new CommonRadio<QString>(
        QStringLiteral("a"), QStringLiteral("a"), [](const QString&) {},
        QStringLiteral("Selected"));
    auto* radioB = new CommonRadio<QString>(
        QStringLiteral("b"), QStringLiteral("a"), [](const QString&) {}, QStringLiteral("Other"));
    auto* radioC = new CommonRadio<int>(
        3, std::nullopt, [](const int&) {}, QStringLiteral("Large"));
    radioC->setLabelFontSize(16);
    radioC->setTrailing(new QLabel(QStringLiteral("(trailing)")));
    grid->addWidget(row({radioA, radioB, radioC}), r++, 1);

    grid->addWidget(caption(QStringLiteral("CommonSwitch")), r, 0);
    grid->addWidget(caption(QStringLiteral("CommonPopupMenuButton / CommonPopupMenuItem")), r++, 1);
    auto* on = new CommonSwitch(true, [](bool) {});
    on->setOnLabel(QStringLiteral("On"));
    on->setOffLabel(QStringLiteral("Off"));
    auto* off = new CommonSwitch(false, [](bool) {});
    off->setOnLabel(QStringLiteral("Only on-label"));
    auto* small = new CommonSwitch(true, [](bool) {});
    small->setScale(0.6);
    // An empty callback marks the switch as disabled. It is shown in both positions, since each
    // may be drawn differently.
    auto* disabled = new CommonSwitch(true, {});
    auto* disabledOff = new CommonSwitch(false, {});
    grid->addWidget(row({on, off, small, disabled, disabledOff}), r, 0);

    using Entry = CommonPopupMenuEntry<int>;
    // Entries carry an int that identifies the choice, then a label and an icon. Delete adds a
    // colour of its own, while Edit leaves it at the default.
    auto* menuButton = new CommonPopupMenuButton<int>(
        {Entry{1, QStringLiteral("Edit"), QStringLiteral("assets/icons/lucide/pencil.svg")},
         Entry{2, QStringLiteral("Delete"), QStringLiteral("assets/icons/lucide/trash-2.svg"),
               QColor::fromRgba(0xFFEF4444)}},
        [](const int&) {});
    // A menu button with no entries at all, placed between two arrows so that its position can be
    // seen even if it draws little or nothing.
    auto* emptyMenu = new CommonPopupMenuButton<int>({}, [](const int&) {});
    // The menu as it looks when open, embedded for the picture.
    auto* menu = new CommonPopupMenu(12);
    // With the plain widget flag the menu is an ordinary child that the row can hold, and not a
    // window of its own.
    menu->setWindowFlags(Qt::Widget);
    menu->addItem(new CommonPopupMenuItem(QColor::fromRgba(0xFF6B7280), QStringLiteral("Copy"),
                                          QStringLiteral("assets/svgs/copy_icon.svg"), 1));
    menu->addItem(new CommonPopupMenuItem(QColor::fromRgba(0xFFEF4444), QStringLiteral("Delete"),
                                          QStringLiteral("assets/icons/lucide/trash-2.svg"), 2));
    // The menu now belongs to the page. If it is closed, it must not delete itself while the page
    // still shows it.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    grid->addWidget(row({menuButton, new QLabel(QStringLiteral("empty →")), emptyMenu,
                         new QLabel(QStringLiteral("←")), menu}),
                    r++, 1);

    grid->addWidget(caption(QStringLiteral("CommonColorPicker")), r++, 0, 1, 2);
    // The samples below read entries 0, 4 and 9, so the palette must have at least ten colours;
    // at() does not accept an index past the end.
    const auto palette = CommonColorPicker::paletteColors();
    auto* picker = new CommonColorPicker(palette, palette.at(4), [](const QColor&) {});
    auto* pickerOff = new CommonColorPicker(
        palette, palette.at(0), [](const QColor&) {}, false);
    // The chosen colour is one that the palette does not contain, so no swatch corresponds to the
    // selection.
    auto* pickerNone = new CommonColorPicker(palette, QColor(Qt::black), [](const QColor&) {});
    auto* narrow = new CommonColorPicker(palette, palette.at(9), [](const QColor&) {});
    // The swatches wrap when the width is small, so the height is asked for that same width of
    // 180. Changing one number without the other would cut off rows or leave a gap.
    narrow->setFixedSize(180, narrow->heightForWidth(180));
    auto* pickers = new QWidget;
    auto* pickerGrid = new QGridLayout(pickers);
    pickerGrid->setContentsMargins(0, 0, 0, 0);
    pickerGrid->addWidget(new QLabel(QStringLiteral("Enabled")), 0, 0);
    pickerGrid->addWidget(picker, 0, 1);
    pickerGrid->addWidget(new QLabel(QStringLiteral("Disabled")), 1, 0);
    pickerGrid->addWidget(pickerOff, 1, 1);
    pickerGrid->addWidget(new QLabel(QStringLiteral("Not in palette")), 2, 0);
    pickerGrid->addWidget(pickerNone, 2, 1);
    pickerGrid->addWidget(new QLabel(QStringLiteral("Wrapped")), 3, 0);
    pickerGrid->addWidget(narrow, 3, 1, Qt::AlignLeft);
    grid->addWidget(pickers, r++, 0, 1, 2);
    // By now r is an unused row, and its stretch takes the spare height so that the groups stay at
    // the top.
    grid->setRowStretch(r, 1);
    return page;
}

QWidget* loadingPage() {
    auto* page = new QWidget;
    page->setFixedWidth(800);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);

    column->addWidget(caption(QStringLiteral("AppLoadingText (start, mid-sweep)")));
    // The same text is shown twice with different animation values, 0 for the start and 0.5 for
    // the middle of the sweep.
    auto* textStart = new AppLoadingText(QStringLiteral("Generating the summary…"), 16, 500);
    textStart->setAnimationValue(0);
    auto* textMid = new AppLoadingText(QStringLiteral("Generating the summary…"), 16, 500);
    textMid->setAnimationValue(0.5);
    column->addWidget(row({textStart, textMid}, 40));

    column->addWidget(caption(QStringLiteral("AppSkeleton (box, rounded, circle, full width)")));
    auto* box = new AppSkeleton(160, 16);
    box->setAnimationValue(0.45);
    auto* rounded = new AppSkeleton(220, 40, 8);
    rounded->setAnimationValue(0.6);
    auto* circle = AppSkeleton::circle();
    circle->setAnimationValue(0.5);
    column->addWidget(row({circle, box, rounded}));
    // No width is given, so the skeleton can fill the column. It is added directly because row()
    // ends with a stretch, which would compete with it for the space.
    auto* wide = new AppSkeleton(std::nullopt, 12, 6);
    wide->setAnimationValue(0.3);
    column->addWidget(wide);

    column->addWidget(caption(QStringLiteral("AnimatedDots (t = 0, 1/3, 2/3)")));
    QList<QWidget*> dots;
    // The divisions are written with 1.0 and 2.0 because 1 / 3 in integers would be 0 and the dots
    // would show the same phase.
    for (qreal t : {0.0, 1.0 / 3, 2.0 / 3}) {
        auto* d = new AnimatedDots(14);
        d->setAnimationValue(t);
        dots.append(d);
    }
    // The row helper takes an initializer list, which cannot be built from a list at run time, so
    // the three entries are named one by one. The loop above must therefore produce at least
    // three.
    column->addWidget(row({dots[0], dots[1], dots[2]}, 24));

    column->addWidget(caption(QStringLiteral("AiRobotLoader (left, upright, right, centred)")));
    QList<QWidget*> robots;
    // The values 0, 0.5 and 1 give the left, upright and right poses, in the order the caption
    // names them.
    for (qreal t : {0.0, 0.5, 1.0}) {
        auto* robot = new AiRobotLoader();
        robot->setAnimationValue(t);
        robots.append(robot);
    }
    auto* centred = AiRobotLoader::centered();
    // The box is made 200 by 60 to leave room around the robot, so that its centring can be seen.
    centred->setFixedSize(200, 60);
    column->addWidget(row({robots[0], robots[1], robots[2], centred}, 24));
    column->addStretch(1);
    return page;
}

} // namespace

QList<GallerySection> buttonsGallerySections() {
    return {
        {QStringLiteral("buttons_controls"), QStringLiteral("Buttons and small controls"),
         controlsPage},
        {QStringLiteral("buttons_loading"), QStringLiteral("Loading indicators and skeletons"),
         loadingPage},
    };
}
