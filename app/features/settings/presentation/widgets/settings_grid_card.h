#pragma once

#include <QAbstractButton>

#include <functional>

// A card of the settings grids: a tinted tile with the icon and the title below it, 96 px
// high. A disabled card is drawn at half opacity and ignores taps.
class SettingsGridCard : public QAbstractButton {
    Q_OBJECT
public:
    SettingsGridCard(QString iconPath, const QString& title, std::function<void()> onTap,
                     bool tintIcon = true, bool isEnabled = true, QWidget* parent = nullptr);

    static constexpr int kHeight = 96;

    QString iconPath() const { return iconPath_; }
    bool tintsIcon() const { return tintIcon_; }
    void setCardWidth(int width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString iconPath_;
    bool tintIcon_;
    int width_ = 160;
};
