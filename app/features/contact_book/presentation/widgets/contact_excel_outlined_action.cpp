/*
 * Builds an outlined button whose face is an icon and a label side by side, centred by equal
 * stretches, and which runs the given callback when pressed. All of the setup happens in the
 * constructor.
 */
#include "features/contact_book/presentation/widgets/contact_excel_outlined_action.h"

#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>

namespace {

constexpr QRgb kExcelActionBorder = 0xFF1D2AA6;

} // namespace

ContactExcelOutlinedAction::ContactExcelOutlinedAction(const QString& icon, const QString& label,
                                                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    auto* button = new CommonOutlinedButton(QString(), this);
    button->setButtonHeight(46);
    button->setBorderColor(QColor::fromRgba(kExcelActionBorder));
    button->setBorderRadius(CornerRadii::all(5));
    // Made without a parent and handed over through setChild once it is filled. The icon and the
    // label are children of this face, so they go with it.
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new CommonSvg(icon, 24, 24, QColor(), face));
    auto* text = new ElidedLabel(label, face);
    applyTextStyle(text, AppTextStyle{16, 600, 1.0});
    // HexArgb keeps the accent's alpha in the style sheet, where the plain name would drop it.
    text->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).accent.name(QColor::HexArgb)));
    row->addWidget(text);
    row->addStretch(1);
    button->setChild(face);
    // The button's own text is empty and the label sits in its child, so the name has to be given
    // for assistive tools.
    button->setAccessibleName(label);
    // An empty callback is not installed, and the button is then left without a press handler.
    if (onTap) {
        button->setOnPressed(std::move(onTap));
    }
    column->addWidget(button, 1);
}
