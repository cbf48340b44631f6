/*
 * Builds a single gallery page that shows buttons, SVG icons, loading spinners and an ink well in
 * a four-column grid. Small helpers make captions and preset buttons without a parent, and adding
 * them to a layout of the page hands over their ownership. A running row counter places the groups
 * from top to bottom. The callbacks do nothing; they are there so that the controls have an action
 * to offer.
 */
#include "gallery_section.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"

#include <QGridLayout>
#include <QLabel>

#include <limits>

namespace {

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// Gives the sample buttons a common size of 150 by 44, which a caller can change afterwards. When
// withAction is false no callback is set at all, and that missing callback is the sole difference
// between the Disabled sample and the Save one.
CommonButton* button(const QString& text, bool withAction = true) {
    auto* b = new CommonButton(text);
    b->setButtonWidth(150);
    b->setButtonHeight(44);
    b->setFontSize(16);
    if (withAction) {
        b->setOnPressed([] {});
    }
    return b;
}

QWidget* basePage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);
    // Holds the next free grid row. Widgets that share a row pass it unchanged and the last of
    // them increments it: Save, Disabled and Loading go into row 1, then Delete goes there too and
    // moves the counter to 2.
    int row = 0;

    grid->addWidget(caption(QStringLiteral("CommonButton")), row++, 0, 1, 4);
    grid->addWidget(button(QStringLiteral("Save")), row, 0);
    grid->addWidget(button(QStringLiteral("Disabled"), false), row, 1);
    auto* loading = button(QStringLiteral("Loading"));
    loading->setIsLoading(true);
    grid->addWidget(loading, row, 2);
    auto* red = button(QStringLiteral("Delete"));
    red->setBgColor(QColor::fromRgba(0xFFEF4444));
    grid->addWidget(red, row++, 3);

    auto* wide = button(QStringLiteral("Continue"));
    // Infinity replaces the width of 150 set by button(), so the width is no longer a fixed number
    // of pixels. The cell spans three of the four columns.
    wide->setButtonWidth(std::numeric_limits<qreal>::infinity());
    grid->addWidget(wide, row++, 0, 1, 3);

    auto* icons = new QWidget;
    auto* iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(CommonButton::square(
        new CommonSvg(QStringLiteral("assets/icons/lucide/plus.svg"), 18, 18, Qt::white), [] {}));
    iconRow->addWidget(CommonButton::square(
        new CommonSvg(QStringLiteral("assets/icons/lucide/send.svg"), 18, 18, Qt::white), [] {},
        nullptr, 44));
    auto* rounded = button(QStringLiteral("Pill"));
    // The radius is half of the height of 44 that button() sets, which turns both ends into half
    // circles. Change the two together.
    rounded->setBorderRadius(CornerRadii::all(22));
    iconRow->addWidget(rounded);
    iconRow->addStretch();
    grid->addWidget(icons, row++, 0, 1, 4);

    grid->addWidget(caption(QStringLiteral("CommonSvg")), row++, 0, 1, 4);
    auto* svgs = new QWidget;
    auto* svgRow = new QHBoxLayout(svgs);
    svgRow->setContentsMargins(0, 0, 0, 0);
    svgRow->setSpacing(16);
    svgRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/flag_myanmar.svg"), 36, 24));
    svgRow->addWidget(new CommonSvg(QStringLiteral("assets/icons/lucide/search.svg"), 24, 24));
    // The bell is given no colour of its own and is switched to the theme colour, while the trash
    // icon below gets an explicit red.
    auto* themed = new CommonSvg(QStringLiteral("assets/icons/lucide/bell.svg"), 24, 24);
    themed->setUseThemeColor(true);
    svgRow->addWidget(themed);
    svgRow->addWidget(new CommonSvg(QStringLiteral("assets/icons/lucide/trash-2.svg"), 24, 24,
                                    QColor::fromRgba(0xFFEF4444)));
    svgRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/pdf_extension_icon.svg"), 32, 32));
    svgRow->addStretch();
    grid->addWidget(svgs, row++, 0, 1, 4);

    grid->addWidget(caption(QStringLiteral("AppLoadingIndicator")), row++, 0, 1, 4);
    auto* spinners = new QWidget;
    auto* spinRow = new QHBoxLayout(spinners);
    spinRow->setContentsMargins(0, 0, 0, 0);
    spinRow->setSpacing(20);
    // The first entry spells out std::pair because the element type of the list is deduced from
    // it; the bare braces after it are then converted to that type.
    for (const auto& [size, stroke] :
         {std::pair{35.0, 3.0}, {18.0, 2.0}, {16.0, 3.0}, {14.0, 2.0}, {10.0, 1.5}}) {
        spinRow->addWidget(new AppLoadingIndicator(size, stroke));
    }
    spinRow->addStretch();
    grid->addWidget(spinners, row++, 0, 1, 4);

    grid->addWidget(caption(QStringLiteral("CommonInkWell")), row++, 0, 1, 4);
    auto* label = new QLabel(QStringLiteral("  A tappable row (hover to see the wash)  "));
    label->setMinimumHeight(36);
    auto* well = new CommonInkWell(label, [] {});
    well->setBorderRadius(6);
    grid->addWidget(well, row++, 0, 1, 2);
    // After the last increment row points to an unused row. Giving that one the stretch collects
    // the spare height below the content and keeps the groups close together.
    grid->setRowStretch(row, 1);
    return page;
}

} // namespace

QList<GallerySection> baseGallerySections() {
    return {
        {QStringLiteral("base_controls"), QStringLiteral("Buttons, icons, spinners"), basePage}};
}
