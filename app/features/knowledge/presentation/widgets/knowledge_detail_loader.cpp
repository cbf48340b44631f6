/*
 * Connects the detail provider of one entry to an async view: the listener passes each value on,
 * and the view calls the builder when it has an entry to show. The container is kept by reference
 * and used again by the retry, so it must outlive this widget.
 */
#include "features/knowledge/presentation/widgets/knowledge_detail_loader.h"

#include "common_widget/views/async_value_widget.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "framework/state/provider_container.h"

#include <QVBoxLayout>

KnowledgeDetailLoader::KnowledgeDetailLoader(ProviderContainer& container, QString id,
                                             Builder builder, QWidget* parent)
    : QWidget(parent), container_(container), id_(std::move(id)), builder_(std::move(builder)),
      view_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("knowledgeDetailLoader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
    // A saved entry is shown only once the server's copy is back.
    view_->setSkipLoadingOnRefresh(false);
    view_->setSkipLoadingOnReload(false);
    // Invalidates the same provider key that is listened to below, so the reloaded value reaches
    // the view through that listener.
    view_->setOnRetry([this] { container_.invalidate(knowledgeDetailProvider(id_)); });
    container_.listen(
        knowledgeDetailProvider(id_), view_,
        [this](const AsyncValue<Knowledge>& value) {
            view_->setValue<Knowledge>(value,
                                       [this](const Knowledge& entry) { return builder_(entry); });
        },
        true);
}

QWidget* KnowledgeDetailLoader::content() const {
    return view_->shown() == AsyncValueWidget::Shown::data ? view_->content() : nullptr;
}
