/*
 * Lays out a wrapping title beside a tappable cross, which runs the callback handed in by the
 * owner and closes nothing itself. The cross's tooltip and accessible name are refreshed here on
 * construction, on each show and on a language change, while the title text is left to the owner
 * through setTitle().
 */
#include "features/contact_book/presentation/widgets/contact_import_dialog_title.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

ContactImportDialogTitle::ContactImportDialogTitle(const QString& title,
                                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("contactImportDialogTitle"));
    title_->setWordWrap(true);
    applyTextStyle(title_, appTextTheme(this).titleMedium);
    // The title takes all spare width, and the cross is aligned to the top so that it stays beside
    // the first line when the title wraps.
    row->addWidget(title_, 1);
    auto* cross = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                                ThemeController::themeOf(this).colorScheme.error);
    close_ = new CommonInkWell(cross, {}, this);
    close_->setObjectName(QStringLiteral("contactImportDialogClose"));
    close_->setBorderRadius(20);
    close_->setPadding(QMargins(4, 4, 4, 4));
    close_->setOnTap(std::move(onClose));
    row->addWidget(close_, 0, Qt::AlignTop);
    retranslate();
}

void ContactImportDialogTitle::setTitle(const QString& title) {
    title_->setText(title);
}

void ContactImportDialogTitle::retranslate() {
    const QString close = AppLocalizations::orEnglish(this).close();
    close_->setToolTip(close);
    close_->setAccessibleName(close);
}

// Texts are looked up through this widget, so they are fetched again now that it is being shown in
// its final place.
void ContactImportDialogTitle::showEvent(QShowEvent* event) {
    retranslate();
    QWidget::showEvent(event);
}

void ContactImportDialogTitle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
