#pragma once

#include <QWidget>

#include <functional>

class CommonInkWell;
class CommonSwitch;
class QLabel;

// The transparency switch of the chatting policy page: the switch (inert while a save
// runs), the mode's name with an info icon, and a line saying what the mode means.
class TransparencyModeToggle : public QWidget {
    Q_OBJECT
public:
    TransparencyModeToggle(bool isOn, bool isSaving, std::function<void(bool)> onChanged,
                           std::function<void()> onInfo, QWidget* parent = nullptr);

    void setValues(bool isOn, bool isSaving);
    CommonSwitch* switchControl() const { return switch_; }
    QLabel* modeLabel() const { return mode_; }
    QLabel* hintLabel() const { return hint_; }
    CommonInkWell* infoButton() const { return info_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool isOn_;
    bool isSaving_;
    std::function<void(bool)> onChanged_;
    CommonSwitch* switch_;
    QLabel* mode_;
    QLabel* hint_;
    CommonInkWell* info_;
};
