#pragma once

#include <QString>
#include <QWidget>

// An AI keyword mention inside rich text: the keyword's name (no "#") in a
// softly rounded box.
class KeywordChip : public QWidget {
    Q_OBJECT
public:
    explicit KeywordChip(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    QColor backgroundColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont nameFont() const;

    QString name_;
};
