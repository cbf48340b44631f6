#pragma once

#include <QWidget>

class QLabel;

// The sign-in page. Sign-in itself is not available yet: the page says so.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* title_;
    QLabel* note_;
};
