#include "features/conversation/presentation/widgets/bubble/translated_message_footer.h"

#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TranslatedMessageFooter::TranslatedMessageFooter(bool showingOriginal,
                                                 std::function<void()> onToggle,
                                                 std::function<void()> onChangeLanguage,
                                                 bool pending, QWidget* parent)
    : QWidget(parent), showingOriginal_(showingOriginal), pending_(pending) {
    setObjectName(QStringLiteral("translatedMessageFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(appColors(this).divider.name()));
    column->addWidget(divider);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    toggle_ = new QPushButton(this);
    toggle_->setObjectName(QStringLiteral("translationToggle"));
    toggle_->setFlat(true);
    toggle_->setEnabled(!pending);
    toggle_->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:none;}").arg(appColors(this).accent.name()));
    if (onToggle) {
        connect(toggle_, &QPushButton::clicked, this, [onToggle] { onToggle(); });
    }
    row->addWidget(toggle_);
    row->addStretch(1);
    if (onChangeLanguage) {
        auto* globe = new QPushButton(QStringLiteral("🌐"), this);
        globe->setObjectName(QStringLiteral("translationLanguage"));
        globe->setFlat(true);
        connect(globe, &QPushButton::clicked, this, [onChangeLanguage] { onChangeLanguage(); });
        row->addWidget(globe);
    }
    column->addLayout(row);
    retranslate();
}

QString TranslatedMessageFooter::toggleText() const {
    return toggle_->text();
}

void TranslatedMessageFooter::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    toggle_->setText(pending_           ? texts.bubble_translating()
                     : showingOriginal_ ? texts.bubble_show_translated_text()
                                        : texts.bubble_show_original_text());
}

void TranslatedMessageFooter::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
