/*
 * Sets up an ink button as a cross with a translated name, which is renewed when the language
 * changes.
 */
#include "common_widget/buttons/search_close_button.h"

#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>

SearchCloseButton::SearchCloseButton(std::function<void()> onTap, QWidget* parent)
    : InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), parent) {
    setBoxSize(QSizeF(48, 48));
    setCornerRadius(5);
    setIconSize(18);
    setOnTap(std::move(onTap));
    // No language change event comes for the language already in effect, so the first texts are
    // set here.
    retranslate();
}

void SearchCloseButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    InkIconButton::changeEvent(event);
}

QColor SearchCloseButton::iconTint() const {
    // Replaces the base choice, so `setIconColor` has no effect on the tint.
    return ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
}

void SearchCloseButton::retranslate() {
    const QString close = AppLocalizations::orEnglish(this).close();
    setToolTip(close);
    setAccessibleName(close);
}
