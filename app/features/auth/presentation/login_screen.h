#pragma once

#include <QWidget>

// The sign-in page. Sign-in itself is not available yet: the page says so.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);
};
