#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class CommonInkWell;
class CommonSvg;
class HoverPopover;
class ProviderContainer;

// The speaker in the notification list's title: sound on or muted, as saved. On a
// desktop-sized window a tap opens a small menu under it, on a mobile-sized one a bottom
// sheet; both switch sound on or off at once and lead to the sound sheet.
class NotificationSettingIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 170;

    explicit NotificationSettingIcon(ProviderContainer& container, QWidget* parent = nullptr);

    CommonInkWell* button() const { return button_; }
    // The icon drawn: "assets/svgs/sound_on.svg" or "assets/svgs/sound_mute.svg".
    QString iconPath() const;
    // The desktop menu; null before its first opening.
    QWidget* menu() const;
    bool isMenuOpen() const;

    void onTap();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void openSoundSheet();
    void openSoundBottomSheet();

    ProviderContainer& container_;
    CommonSvg* icon_;
    CommonInkWell* button_;
    HoverPopover* popover_;
};

// The rows the menu and the bottom sheet share: "Sound On", "Sound Off" and the saved
// sound, applied at once. `tile`: the bottom sheet's bordered cards instead of the menu's
// compact rows. `open` leads to the sound sheet; the sound row does nothing while sound is off.
class NotificationSoundRows : public QWidget {
    Q_OBJECT
public:
    NotificationSoundRows(ProviderContainer& container, std::function<void()> open, bool tile,
                          QWidget* parent = nullptr);

    CommonInkWell* soundOnRow() const { return on_; }
    CommonInkWell* soundOffRow() const { return off_; }
    CommonInkWell* selectedSoundRow() const { return sound_; }
    // Dimmed and inert while sound is off.
    bool selectedSoundRowEnabled() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    std::function<void()> open_;
    bool tile_;
    CommonInkWell* on_;
    CommonInkWell* off_;
    CommonInkWell* sound_;
};
