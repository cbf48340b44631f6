/*
 * Wraps a coloured label in an ink well to make a text button, and holds the width rule for the
 * profile sheets. The constructor goes through setText and setOnTap, so the first values and later
 * changes take the same path.
 */
#include "features/profile/presentation/widgets/profile_text_button.h"

#include "common_widget/common_ink_well.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include <QLabel>
#include <QVBoxLayout>

ProfileTextButton::ProfileTextButton(const QString& text, const QColor& color,
                                     std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), well_(new CommonInkWell), label_(new QLabel(text)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    AppTextStyle style = appTextTheme(this).bodyCompactSemiBold;
    applyTextStyle(label_, style);
    // The application style sheet colours labels; only a style sheet of its own wins.
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    well_->setChild(label_);
    well_->setPadding(QMargins(4, 4, 4, 4));
    well_->setBorderRadius(4);
    well_->setHoverColor(Qt::transparent);
    column->addWidget(well_);
    setText(text);
    setOnTap(std::move(onTap));
}

// Label and accessible name change together, so screen readers announce what is shown.
void ProfileTextButton::setText(const QString& text) {
    label_->setText(text);
    well_->setAccessibleName(text);
}

QString ProfileTextButton::text() const {
    return label_->text();
}

void ProfileTextButton::setOnTap(std::function<void()> onTap) {
    // The action must be tested before the next line moves it away.
    well_->setCursor(onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    well_->setOnTap(std::move(onTap));
}

// A desktop screen 1920 wide gives 576.
double profileSheetWidth(const QWidget* context) {
    const double width = ScreenSizeUtil::getScreenWidth(context);
    return ScreenSizeUtil::isDesktopSize(context) ? width * 0.3 : width;
}
