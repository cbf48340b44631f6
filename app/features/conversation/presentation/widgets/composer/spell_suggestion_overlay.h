#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TimeSource;

// The spelling suggestions above the composer's field: a small card with a header and
// one row per word; the highlighted row is bold with a check mark. A tap on a row calls
// back with its word.
class SpellSuggestionOverlay : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const QString& word)>;

    SpellSuggestionOverlay(QList<QString> suggestions, int highlightedIndex, OnSelected onSelected,
                           QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~SpellSuggestionOverlay() override;

    const QList<QString>& suggestions() const { return suggestions_; }
    int highlightedIndex() const { return highlightedIndex_; }

private:
    QList<QString> suggestions_;
    int highlightedIndex_ = 0;
    OnSelected onSelected_;
};
