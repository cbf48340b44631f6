#pragma once

#include <QWidget>

class QLabel;
enum class AppTextKey : int;

// Shown where a screen of the app does not exist yet, with the screen's title.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // `subtitle` is the label key of the line under the app's name.
    explicit PlaceholderPage(AppTextKey subtitle, QWidget* parent = nullptr);
    // With the "Starting…" line.
    explicit PlaceholderPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    AppTextKey subtitleKey_;
    QLabel* title_;
    QLabel* subtitle_;
};
