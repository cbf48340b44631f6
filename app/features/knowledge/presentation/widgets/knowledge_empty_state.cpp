/*
 * Centres an EmptyStateView between two equal stretches and sets its texts in retranslate(), the
 * one place they are chosen, which runs at construction, when canCreate_ really changes and on a
 * language change.
 */
#include "features/knowledge/presentation/widgets/knowledge_empty_state.h"

#include "common_widget/views/empty_state_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"

#include <QEvent>
#include <QVBoxLayout>

KnowledgeEmptyState::KnowledgeEmptyState(bool canCreate, QWidget* parent)
    : QWidget(parent), canCreate_(canCreate),
      view_(new EmptyStateView(QStringLiteral("assets/svgs/knowledge_empty.svg"), QString(),
                               QString(), EmptyStateStyle(), this)) {
    setObjectName(QStringLiteral("knowledgeEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(view_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // view_ was made with empty texts, so it stays without words until this call.
    retranslate();
}

void KnowledgeEmptyState::setCanCreate(bool canCreate) {
    if (canCreate_ != canCreate) {
        canCreate_ = canCreate;
        retranslate();
    }
}

// Without the right to create, an empty subtitle replaces the hint, also clearing one set earlier.
void KnowledgeEmptyState::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    view_->setTexts(texts.knowledgeTexts().knowledge_empty_title(),
                    canCreate_ ? texts.knowledgeTexts().knowledge_empty_subtitle() : QString());
}

void KnowledgeEmptyState::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
