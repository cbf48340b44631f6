#include "features/auth/presentation/login_screen.h"

#include <QLabel>
#include <QVBoxLayout>

LoginScreen::LoginScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Velmora"), this);
    title->setObjectName(QStringLiteral("loginTitle"));
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(QStringLiteral("Sign-in is not available in this build."), this);
    note->setObjectName(QStringLiteral("loginNote"));
    note->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch();
}
