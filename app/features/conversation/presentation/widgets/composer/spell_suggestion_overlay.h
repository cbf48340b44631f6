#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class CommonSvg;
class ElidedLabel;
class QLabel;
class TimeSource;

// The spelling suggestions above the composer's field: a card at most 220 wide with a
// "Suggestions" header and one row per word. The highlighted row is bold, carries a check
// mark and is tinted; a change of highlight fades the tint over 200 ms. A tap on a row
// calls back with its word.
class SpellSuggestionOverlay : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const QString& word)>;

    static constexpr int kMaxWidth = 220;
    static constexpr int kRadius = 5;
    static constexpr int kHighlightMs = 200;
    static constexpr int kCheckIconSize = 16;
    static constexpr QRgb kBorderColor = 0xFF979DD6;
    static constexpr QRgb kCheckColor = 0xFF1D2AA6;
    static constexpr QRgb kHighlightLight = 0xFFDFE2FF;
    static constexpr QRgb kHighlightDark = 0xFF1D2AA6;

    // Null `timeSource`: the real clock.
    SpellSuggestionOverlay(QList<QString> suggestions, int highlightedIndex, OnSelected onSelected,
                           QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~SpellSuggestionOverlay() override;

    const QList<QString>& suggestions() const { return suggestions_; }
    int highlightedIndex() const { return highlightedIndex_; }
    // A different index fades the tint from the old row to the new one.
    void setHighlightedIndex(int index);

    QLabel* headerLabel() const { return header_; }
    int rowCount() const { return int(rows_.size()); }
    // The row's whole tap area, its word and its check mark (null unless highlighted).
    QWidget* row(int index) const;
    ElidedLabel* rowLabel(int index) const;
    CommonSvg* rowCheck(int index) const;
    // The tint painted behind the row now (transparent when none).
    QColor rowBackground(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QWidget* area = nullptr;
        ElidedLabel* label = nullptr;
        CommonSvg* check = nullptr;
    };

    void retranslate();
    void applyTheme();
    void applyHighlight();
    void stepHighlight();
    qreal highlightAmount(int index) const;
    TimeSource& time() const;

    QList<QString> suggestions_;
    int highlightedIndex_ = 0;
    OnSelected onSelected_;
    TimeSource* timeSource_ = nullptr;
    QLabel* header_ = nullptr;
    QList<QWidget*> dividers_;
    QList<Row> rows_;
    int previousIndex_ = -1;
    std::int64_t highlightStartMs_ = 0;
    std::uint64_t highlightTimer_ = 0;
};
