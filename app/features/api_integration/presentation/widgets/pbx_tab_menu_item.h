#pragma once

#include <QAbstractButton>

// A tab of the connected PBX page: its icon and label, on a fill while selected. Screen
// readers see a page tab.
class PbxTabMenuItem : public QAbstractButton {
    Q_OBJECT
public:
    PbxTabMenuItem(QString icon, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    QString icon_;
    bool selected_;
};
