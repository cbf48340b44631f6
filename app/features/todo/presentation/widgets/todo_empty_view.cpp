#include "features/todo/presentation/widgets/todo_empty_view.h"

#include "common_widget/views/empty_state_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"

#include <QEvent>
#include <QVBoxLayout>

TodoEmptyView::TodoEmptyView(QWidget* parent)
    : QWidget(parent),
      // The view's own sizes (100, 16, 13, 16) are the ones this state asks for.
      empty_(new EmptyStateView(QString::fromLatin1(kIllustration), QString(), QString(),
                                EmptyStateStyle(), this)) {
    setObjectName(QStringLiteral("todoEmptyView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    // Aligned both ways, so the state keeps its own height rather than one the column squeezes
    // from its wrapped texts.
    column->addWidget(empty_, 0, Qt::AlignCenter);
    retranslate();
}

void TodoEmptyView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void TodoEmptyView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    empty_->setTexts(texts.no_data_here(), texts.todoTexts().todo_empty_subtitle());
}
