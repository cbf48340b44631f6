#pragma once

#include <QFrame>

class QLabel;

// The frame of every storage panel: a bordered surface box with a one-line
// title above its content.
class StorageCard : public QFrame {
    Q_OBJECT
public:
    StorageCard(const QString& title, QWidget* child, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QLabel* titleLabel() const { return title_; }
    QWidget* child() const { return child_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* title_;
    QWidget* child_;
};
