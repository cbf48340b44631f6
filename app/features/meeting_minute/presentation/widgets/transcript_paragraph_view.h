#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <vector>

// A transcript as its paragraphs: split at blank lines, each trimmed, empty ones dropped,
// 10 px apart, 13 px text at line height 1.5 unless a style says otherwise. One painted view, not a
// widget per paragraph: a paragraph is laid out once for a width (again only when the width, the
// text or the font changes), the first time it comes into view; until then its height is estimated
// from its length. Only paragraphs in view are painted, so a two-hour transcript opens and
// scrolls at frame rate.
class TranscriptParagraphView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int paragraphGap = 10;
    static constexpr int textPixelSize = 13;
    static constexpr qreal lineHeightFactor = 1.5;

    struct Style {
        int gap = paragraphGap;
        int pixelSize = textPixelSize;
        qreal lineHeight = lineHeightFactor;
    };

    explicit TranscriptParagraphView(QWidget* parent = nullptr);
    explicit TranscriptParagraphView(Style style, QWidget* parent = nullptr);
    ~TranscriptParagraphView() override;

    // The paragraphs of a transcript as the view shows them.
    static QStringList splitParagraphs(const QString& transcript);

    void setTranscript(const QString& transcript);
    const QStringList& paragraphs() const { return paragraphs_; }
    void setTextColor(const QColor& color);
    void setContentPadding(int padding);

    // The laid-out height of all paragraphs at the current width.
    int contentHeight() const;
    // Paragraphs painted by the last paint (tests and benchmarks read it).
    int lastPaintedCount() const { return lastPainted_; }
    const Style& style() const { return style_; }

    // Text can be selected with the mouse (or all of it with the keyboard) and copied with
    // the keyboard or the context menu.
    void setSelectable(bool selectable);
    bool isSelectable() const { return selectable_; }
    // The selected text, paragraphs separated by a blank line.
    QString selectedText() const;
    void selectAll();
    void clearSelection();

    // Passes over the whole list (stays put while only scrolling).
    int layoutPasses() const { return layoutPasses_; }
    // Paragraphs laid out exactly so far at the current width.
    int laidOutCount() const { return laidOut_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A place in the text: a paragraph and a character within it.
    struct Spot {
        int paragraph = 0;
        int offset = 0;
        auto operator<=>(const Spot&) const = default;
    };
    Spot spotAt(const QPoint& viewportPoint);
    bool hasSelection() const { return anchor_ != focus_; }
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        int top = 0;
        int height = 0;
    };
    void relayout();
    // Lays paragraph `index` out when it was only estimated, moving those below it.
    void ensureLaidOut(std::size_t index);
    void updateScrollBar();
    int textWidth() const;

    QStringList paragraphs_;
    std::vector<Laid> laid_;
    int laidWidth_ = -1;
    int totalHeight_ = 0;
    int padding_ = 12;
    int lastPainted_ = 0;
    int layoutPasses_ = 0;
    int laidOut_ = 0;
    QColor textColor_;
    Style style_;
    bool selectable_ = false;
    bool selecting_ = false;
    Spot anchor_;
    Spot focus_;
};
