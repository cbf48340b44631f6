/*
 * Draws a rounded card with the API terms as a column of wrapped labels. The constructor creates
 * the labels without text and stores each with its kind; retranslate() then fills in text, font
 * and colour. It runs again on a theme change, which arrives as a signal, and on a language
 * change, which arrives as an event. The labels stay the same throughout, so only their content is
 * replaced.
 */
#include "features/ai_api/presentation/offered/terms_and_condition_section.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using TermsText = const QString& (AiApiTexts::*)() const;

} // namespace

TermsAndConditionSection::TermsAndConditionSection(const QColor& background, QWidget* parent)
    : QWidget(parent), background_(background) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    // The order must match the texts array in retranslate(), since the two are paired by index.
    // For example, index 7 is the line kind here and ai_terms_you_will_not there, followed by its
    // four bullets. An entry added, removed or moved in one array needs the same change in the
    // other.
    const Kind kinds[] = {Kind::title,     Kind::paragraph, Kind::paragraph, Kind::section,
                          Kind::paragraph, Kind::section,   Kind::paragraph, Kind::line,
                          Kind::bullet,    Kind::bullet,    Kind::bullet,    Kind::bullet,
                          Kind::section,   Kind::bullet,    Kind::bullet,    Kind::bullet};
    for (Kind kind : kinds) {
        auto* label = new QLabel;
        label->setWordWrap(true);
        // Plain text keeps Qt from reading characters such as < in a translation as markup.
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
        parts_.append({kind, label});
    }
    column->addStretch();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { retranslate(); });
    retranslate();
}

// Returns the text as set on the labels, so paragraphs include their indent and bullets their dot.
QStringList TermsAndConditionSection::shownTexts() const {
    QStringList texts;
    for (const auto& part : parts_) {
        texts << part.second->text();
    }
    return texts;
}

void TermsAndConditionSection::retranslate() {
    const AppLocalizations& t = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const TermsText texts[] = {
        &AiApiTexts::ai_terms_title,           &AiApiTexts::ai_terms_intro,
        &AiApiTexts::ai_terms_intro_api,       &AiApiTexts::ai_terms_acceptance_title,
        &AiApiTexts::ai_terms_acceptance_body, &AiApiTexts::ai_terms_license_title,
        &AiApiTexts::ai_terms_license_body,    &AiApiTexts::ai_terms_you_will_not,
        &AiApiTexts::ai_terms_no_reverse,      &AiApiTexts::ai_terms_no_illegal,
        &AiApiTexts::ai_terms_no_overload,     &AiApiTexts::ai_terms_no_sharing,
        &AiApiTexts::ai_terms_security_title,  &AiApiTexts::ai_terms_confidentiality,
        &AiApiTexts::ai_terms_notify,          &AiApiTexts::ai_terms_liability,
    };
    for (int i = 0; i < parts_.size(); ++i) {
        // The palette below starts from the label's current one, and onSurface is set on every
        // pass, so no colour of an earlier theme survives.
        const auto [kind, label] = parts_[i];
        const QString& text = (t.aiApiTexts().*texts[i])();
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
        switch (kind) {
        case Kind::title:
            label->setText(text);
            label->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.3}));
            break;
        case Kind::section:
            label->setText(text);
            label->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.3}));
            palette.setColor(QPalette::WindowText, theme.colorScheme.primary);
            break;
        case Kind::paragraph:
            // Paragraphs open with an indent.
            label->setText(QStringLiteral("\u2003\u2003") + text);
            label->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.5}));
            break;
        case Kind::line:
            label->setText(text);
            label->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.5}));
            break;
        case Kind::bullet:
            label->setText(QStringLiteral("\u2022  ") + text);
            label->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.5}));
            break;
        }
        // Applied after the switch because the section case still swaps the colour in this local
        // copy.
        label->setPalette(palette);
    }
    update();
}

// Paints just the background; the labels are child widgets and are drawn on top of it.
void TermsAndConditionSection::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background_);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

void TermsAndConditionSection::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
