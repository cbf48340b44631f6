#pragma once

#include <QWidget>

class CommonSvg;
class QLabel;

// Sizes of EmptyStateView.
struct EmptyStateStyle {
    qreal iconSize = 100;
    qreal titleFontSize = 16;
    qreal subtitleFontSize = 13;
    qreal spacing = 16;
};

// An icon above a title and an optional subtitle, for empty pages and lists.
// Callers centre it. Page-sized by default; the compact form uses icon 32,
// title 13, subtitle 10 and spacing 10.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    using Style = EmptyStateStyle;
    static Style compactStyle() { return Style{32, 13, 10, 10}; }

    EmptyStateView(const QString& iconPath, const QString& title,
                   const QString& subtitle = QString(),
                   const EmptyStateStyle& style = EmptyStateStyle(), QWidget* parent = nullptr);

    // For a change of language; an empty subtitle hides it.
    void setTexts(const QString& title, const QString& subtitle = QString());

    QString title() const;
    QString subtitle() const;
    bool hasSubtitle() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Style style_;
    CommonSvg* icon_;
    QLabel* title_;
    QLabel* subtitle_;
};
