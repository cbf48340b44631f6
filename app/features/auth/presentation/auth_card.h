#pragma once

#include <QFrame>
#include <QList>

// The card that holds the sign-in form: its children in a column, each as wide as the card.
class AuthCard : public QFrame {
    Q_OBJECT
public:
    explicit AuthCard(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    void addChild(QWidget* child);
    void addSpacing(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
};
