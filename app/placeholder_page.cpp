/*
 * Shows a centred title and subtitle in the current language. The constructors build and place the
 * labels, and retranslate() fills them, once at construction and again on each LanguageChange
 * event, which is why the subtitle is stored as a key rather than as text.
 */
#include "placeholder_page.h"

#include "l10n/app_localizations.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(QWidget* parent) : PlaceholderPage(AppTextKey::starting, parent) {
}

PlaceholderPage::PlaceholderPage(AppTextKey subtitle, QWidget* parent)
    : QWidget(parent), subtitleKey_(subtitle), title_(new QLabel(this)),
      subtitle_(new QLabel(this)) {
    setObjectName(QStringLiteral("placeholderPage"));
    auto* layout = new QVBoxLayout(this);
    title_->setObjectName(QStringLiteral("placeholderTitle"));
    QFont font = title_->font();
    font.setPointSize(28);
    font.setBold(true);
    title_->setFont(font);
    title_->setAlignment(Qt::AlignCenter);
    subtitle_->setObjectName(QStringLiteral("placeholderSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    // The equal stretches above and below keep the two labels vertically centred.
    layout->addStretch();
    layout->addWidget(title_);
    layout->addWidget(subtitle_);
    layout->addStretch();
    retranslate();
}

void PlaceholderPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void PlaceholderPage::retranslate() {
    const AppLocalizations* texts = AppLocalizations::of(this);
    // With no localizations found the labels keep their present text, which is empty during
    // construction.
    if (!texts) {
        return;
    }
    title_->setText(texts->app_title());
    subtitle_->setText(texts->text(subtitleKey_));
}
