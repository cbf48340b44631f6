#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// A rounded box in the surface colour framing one section of the top-up form: its title,
// then its content, both as wide as the box. As tall as its content.
class DepositPanel : public QFrame {
    Q_OBJECT
public:
    DepositPanel(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QWidget* content_;
};
