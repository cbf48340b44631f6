/*
 * Lays out a one-row strip that ends in a close cross, for subclasses to fill through row() and
 * addAccentBar(). The constructor makes the row and the cross and sets the texts but no colours,
 * so a subclass adds its content and then runs applyTheme itself. Later theme changes arrive by
 * signal and language or parent changes through changeEvent, and both reach the subclass's
 * overrides.
 */
#include "features/conversation/presentation/widgets/chat_page/composer_banner.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

ComposerBanner::ComposerBanner(std::function<void()> onClose, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 8, 12, 8);
    row_->setSpacing(10);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("composerBannerClose"));
    close_->setIconSize(kCloseIconSize);
    close_->setBoxSize(QSizeF(kCloseBoxSize, kCloseBoxSize));
    close_->setCircular(true);
    close_->setFixedSize(kCloseBoxSize, kCloseBoxSize);
    // An empty onClose is allowed: a tap on the cross then does nothing.
    close_->setOnTap([onClose = std::move(onClose)] {
        if (onClose) {
            onClose();
        }
    });
    row_->addWidget(close_, 0, Qt::AlignVCenter);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { applyTheme(); });
    // Inside this constructor the call runs ComposerBanner's own version, so a subclass calls
    // retranslate again once its labels exist.
    retranslate();
}

QWidget* ComposerBanner::addAccentBar() {
    accentBar_ = new QWidget(this);
    accentBar_->setObjectName(QStringLiteral("composerBannerAccent"));
    accentBar_->setFixedSize(kAccentBarWidth, kAccentBarHeight);
    accentBar_->setAutoFillBackground(true);
    // Taking the cross's own index puts the bar just before it, so the cross stays last.
    row_->insertWidget(row_->indexOf(close_), accentBar_, 0, Qt::AlignVCenter);
    return accentBar_;
}

void ComposerBanner::setAccentBarColour(const QColor& colour) {
    if (!accentBar_) {
        return;
    }
    QPalette palette = accentBar_->palette();
    palette.setColor(QPalette::Window, colour);
    accentBar_->setPalette(palette);
}

void ComposerBanner::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The dark theme's cross takes the error colour to stand out on the dark surface.
    close_->setIconColor(theme.isDark() ? theme.colorScheme.error
                                        : theme.colorScheme.onSurfaceVariant());
    update();
}

void ComposerBanner::retranslate() {
    const QString text = AppLocalizations::orEnglish(this).cancel();
    close_->setToolTip(text);
    close_->setAccessibleName(text);
}

void ComposerBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new parent can bring another localisation, so it is handled like a language change.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
        retranslate();
    }
}

void ComposerBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    // Drawn after the fill, which would otherwise cover the line.
    painter.fillRect(QRect(0, 0, width(), 1), theme.dividerColor);
}
