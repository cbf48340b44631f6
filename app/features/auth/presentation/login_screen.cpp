/*
 * Shows a centred title with a note below it, both taken from the localisations and set again on a
 * language change.
 */
#include "features/auth/presentation/login_screen.h"

#include "l10n/app_localizations.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), note_(new QLabel(this)) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* layout = new QVBoxLayout(this);
    title_->setObjectName(QStringLiteral("loginTitle"));
    QFont font = title_->font();
    font.setPointSize(28);
    font.setBold(true);
    title_->setFont(font);
    title_->setAlignment(Qt::AlignCenter);
    note_->setObjectName(QStringLiteral("loginNote"));
    note_->setAlignment(Qt::AlignCenter);
    // Equal stretches above and below keep the two labels in the vertical middle.
    layout->addStretch();
    layout->addWidget(title_);
    layout->addWidget(note_);
    layout->addStretch();
    retranslate();
}

void LoginScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void LoginScreen::retranslate() {
    const AppLocalizations* texts = AppLocalizations::of(this);
    // Without localisations for this widget the labels keep the text they have, which is empty
    // after construction.
    if (!texts) {
        return;
    }
    title_->setText(texts->app_title());
    note_->setText(texts->sign_in_not_available());
}
