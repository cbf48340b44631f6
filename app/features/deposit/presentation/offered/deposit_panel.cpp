/*
 * Lays out a wrapping title above a content widget and paints the rounded surface behind both. The
 * content is taken over as a child, so it is destroyed with the panel and must not be null.
 */
#include "features/deposit/presentation/offered/deposit_panel.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

DepositPanel::DepositPanel(const QString& title, QWidget* content, QWidget* parent)
    : QFrame(parent), title_(new QLabel(title, this)), content_(content) {
    setObjectName(QStringLiteral("depositPanel"));
    // Maximum keeps a taller parent layout from stretching the box beyond its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    title_->setObjectName(QStringLiteral("depositPanelTitle"));
    title_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 600, 1.2}));
    title_->setWordWrap(true);
    column->addWidget(title_);
    content_->setParent(this);
    column->addWidget(content_);
}

void DepositPanel::setTitle(const QString& title) {
    title_->setText(title);
}

void DepositPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is looked up on each paint, whereas the title's font is set once at construction.
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}
