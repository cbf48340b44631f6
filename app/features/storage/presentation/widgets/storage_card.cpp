/*
 * Stacks an elided title over an optional content widget inside a bordered frame. The constructor
 * builds the layout once, and restyle() writes the current theme's colours into the style sheet,
 * first at construction and then on each theme change.
 */
#include "features/storage/presentation/widgets/storage_card.h"

#include "common_widget/elided_label.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

StorageCard::StorageCard(const QString& title, QWidget* child, QWidget* parent)
    : QFrame(parent), title_(new ElidedLabel(title, this)), child_(child) {
    setObjectName(QStringLiteral("storageCard"));
    applyTextStyle(title_, appTextTheme(title_).bodyMediumSemiBold);
    title_->setObjectName(QStringLiteral("storageCardTitle"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(title_);
    // A null child is accepted and leaves a card with just its title. Otherwise the layout makes
    // the card the child's parent, and so its owner.
    if (child_) {
        layout->addWidget(child_);
    }
    layout->addStretch();
    // A style sheet changes the palette itself, so the theme's signal drives the restyle.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
    restyle();
}

void StorageCard::setTitle(const QString& title) {
    // The cast holds because the constructor always creates title_ as an ElidedLabel, although the
    // header declares it as a QLabel.
    static_cast<ElidedLabel*>(title_)->setFullText(title);
}

void StorageCard::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    setStyleSheet(QStringLiteral("QFrame#storageCard { background: %1; border: 1px solid %2; "
                                 "border-radius: 8px; }")
                      .arg(theme.colorScheme.surface.name(QColor::HexArgb),
                           theme.colors.divider.name(QColor::HexArgb)));
}

void StorageCard::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
}
