/*
 * Lays out an icon beside a wrapping message and paints a line along the bottom edge. The label
 * holds the only copy of the message, which setMessage mirrors into the accessible name. restyle
 * runs at construction, on a theme change and on a palette change.
 */
#include "features/document/presentation/widgets/document_preview_notice.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

DocumentPreviewNotice::DocumentPreviewNotice(const QString& message, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    // The bottom margin is one pixel larger than the top, which makes up for the line that
    // paintEvent draws on the last row.
    layout->setContentsMargins(16, 8, 16, 9);
    layout->setSpacing(8);
    icon_ = new CommonSvg(QStringLiteral("assets/svgs/info_icon.svg"), 16, 16, QColor(), this);
    layout->addWidget(icon_, 0, Qt::AlignTop);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    layout->addWidget(label_, 1);
    setMessage(message);
    restyle();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
}

void DocumentPreviewNotice::setMessage(const QString& message) {
    label_->setText(message);
    setAccessibleName(message);
}

QString DocumentPreviewNotice::message() const {
    return label_->text();
}

void DocumentPreviewNotice::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    icon_->setColor(theme.colors.mutedText);
    label_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.4}));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.mutedText);
    label_->setPalette(palette);
    // The divider colour also comes from the theme but is painted by this widget, so changing the
    // children alone would not refresh it.
    update();
}

void DocumentPreviewNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At a height of 40 this fills row 39, the last one.
    painter.fillRect(QRect(0, height() - 1, width(), 1),
                     ThemeController::themeOf(this).dividerColor);
}

void DocumentPreviewNotice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}
