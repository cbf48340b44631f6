#pragma once

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QStringList>

#include <functional>

// The painted header line of the table components: one filled band with
// rounded top corners and a title per column.
class TableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor textColor;
        QFont font;
        bool uppercase = false;
        // Transparent: no line under the header.
        QColor bottomLine = Qt::transparent;
        qreal cornerRadius = 5;
    };

    explicit TableHeaderView(QWidget* parent = nullptr);

    void setLook(const Look& look);
    // Also the column names the model gives screen readers.
    void setTitles(QStringList titles, QList<Qt::Alignment> alignments);
    void setModel(QAbstractItemModel* model) override;
    void setSectionMargins(std::function<QMargins(int section)> margins);
    // The text painted for a column (upper-cased when asked).
    QString shownTitle(int section) const;
    // The width a column's title needs to show whole, its margins included.
    int naturalWidth(int section) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QMargins sectionMargins(int section) const;
    void shareTitles();

    Look look_;
    QStringList titles_;
    QList<Qt::Alignment> alignments_;
    std::function<QMargins(int)> margins_;
};
