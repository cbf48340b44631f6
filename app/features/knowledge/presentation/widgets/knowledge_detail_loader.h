#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include <QString>
#include <QWidget>

#include <functional>

class AsyncValueWidget;
class ProviderContainer;

// One entry loaded from the server and handed to `builder`; the loading view also while it
// loads again after the editor saved it, the error view whose retry loads it again.
class KnowledgeDetailLoader : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(const Knowledge&)>;

    KnowledgeDetailLoader(ProviderContainer& container, QString id, Builder builder,
                          QWidget* parent = nullptr);

    const QString& id() const { return id_; }
    AsyncValueWidget* view() const { return view_; }
    // The builder's widget while the entry is shown, else null.
    QWidget* content() const;

private:
    ProviderContainer& container_;
    QString id_;
    Builder builder_;
    AsyncValueWidget* view_;
};
