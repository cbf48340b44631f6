#pragma once

#include <QWidget>

#include <functional>

class AppLocalizations;
class QLabel;

// The body of a settings category that has no page yet: its title and description, and a
// framed "Settings Coming Soon" panel. Texts follow the language.
class SettingsPlaceholderBody : public QWidget {
    Q_OBJECT
public:
    using Text = std::function<QString(const AppLocalizations&)>;

    SettingsPlaceholderBody(Text title, Text description, QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void restyle();

    Text titleText_;
    Text descriptionText_;
    QLabel* title_;
    QLabel* description_;
    QWidget* panel_;
    QLabel* comingSoon_;
    QLabel* underDevelopment_;
};
