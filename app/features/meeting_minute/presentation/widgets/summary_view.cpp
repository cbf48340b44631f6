/*
 * Wraps a document view in a layout without margins and passes Markdown through to it.
 */
#include "features/meeting_minute/presentation/widgets/summary_view.h"

#include "features/meeting_minute/presentation/widgets/template_document_view.h"

#include <QVBoxLayout>

// The document starts without a parent; adding it to the layout makes this view its owner.
SummaryView::SummaryView(QWidget* parent) : QWidget(parent), document_(new TemplateDocumentView) {
    setObjectName(QStringLiteral("summaryView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(document_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SummaryView::setSummary(const QString& summary) {
    document_->setMarkdown(summary);
}

// Read back from the document, as no copy is kept here; the sheet compares it with a new summary
// before setting that.
QString SummaryView::summary() const {
    return document_->markdown();
}
