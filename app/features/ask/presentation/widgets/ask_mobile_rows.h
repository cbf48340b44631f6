#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class CommonInkWell;
class QLabel;
class QPainter;
class QRect;

namespace ask {

// The rows of the narrow window's history and clean-up pages and of the assistant page's small
// sheets. All but the session row show an ink highlight with corner radius 8.

// A history session as a painted row: the title (14, one line, ellipsis) and a three-dots
// icon that is decoration only. The history list paints these; it holds no widget per row.
struct HistorySessionRow {
    static constexpr int kHeight = 48;
    static constexpr int kIcon = 16;
    static constexpr int kHorizontalPadding = 12;
    static void paint(QPainter& painter, const QRect& rect, const QString& title,
                      const QWidget* context);
};

// An icon centred in 26 of width, 12 of space, the label (14, weight 500, on-surface).
class HistoryActionRow : public QWidget {
    Q_OBJECT
public:
    HistoryActionRow(QWidget* icon, std::function<void()> onTap, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void tap();

private:
    std::function<void()> onTap_;
    CommonInkWell* well_;
    QLabel* label_;
};

// An icon centred in 28 of width, 14 of space, the label (15, weight 500) in red when
// destructive, else in the brand text colour.
class OverflowRow : public QWidget {
    Q_OBJECT
public:
    OverflowRow(QWidget* icon, const QString& label, std::function<void()> onTap,
                bool destructive = false, QWidget* parent = nullptr);

    QString label() const;
    QColor labelColor() const;
    void tap();

private:
    std::function<void()> onTap_;
    CommonInkWell* well_;
    QLabel* label_;
};

// A red 20 × 20 icon, 14 of space and the red label (15, weight 500).
class CleanupOptionRow : public QWidget {
    Q_OBJECT
public:
    CleanupOptionRow(const QString& iconPath, const QString& label, std::function<void()> onTap,
                     QWidget* parent = nullptr);

    QString label() const;
    const QString& iconPath() const { return iconPath_; }
    void tap();

private:
    QString iconPath_;
    std::function<void()> onTap_;
    CommonInkWell* well_;
    QLabel* label_;
};

// A bordered card (radius 8): the red icon, 14 of space, the red title (15, weight 600) over
// the description (12, on-surface-variant, line height 1.4); the border is red and 1.5 wide
// when selected, else the divider colour and 1 wide.
class CleanupChoiceTile : public QWidget {
    Q_OBJECT
public:
    CleanupChoiceTile(const QString& iconPath, std::function<void()> onTap,
                      QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& description);
    QString title() const;
    QString description() const;
    const QString& iconPath() const { return iconPath_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QColor borderColor() const;
    qreal borderWidth() const { return selected_ ? 1.5 : 1; }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString iconPath_;
    std::function<void()> onTap_;
    CommonInkWell* well_;
    QLabel* title_;
    QLabel* description_;
    bool selected_ = false;
};

} // namespace ask
