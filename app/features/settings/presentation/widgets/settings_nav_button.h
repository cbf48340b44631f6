#pragma once

#include <QAbstractButton>

// One painted navigation row of the settings screens: an icon, a 10 px gap and the label on
// one line. Selected rows sit on a tint; a disabled row is drawn at half opacity.
class SettingsNavButton : public QAbstractButton {
    Q_OBJECT
public:
    // `hub`: the company settings list; `rail`: the personal settings rail.
    enum class Look { hub, rail };

    SettingsNavButton(QString iconPath, const QString& label, Look look, QWidget* parent = nullptr);

    QString iconPath() const { return iconPath_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setTintIcon(bool tint);
    bool tintsIcon() const { return tintIcon_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    QString iconPath_;
    Look look_;
    bool selected_ = false;
    bool tintIcon_ = true;
};
