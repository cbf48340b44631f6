#pragma once

#include <QPointer>
#include <QWidget>

class ProviderContainer;

// The settings tab: the desktop hub at desktop size, the mobile hub otherwise, swapped when
// the window crosses the breakpoint (the desktop selection starts afresh then).
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(ProviderContainer& container, QWidget* parent = nullptr);

    // The page shown now: SettingsDesktopPage or SettingsMobilePage.
    QWidget* shown() const { return shown_.data(); }
    bool showsDesktop() const { return desktop_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();

    ProviderContainer& container_;
    QPointer<QWidget> shown_;
    bool desktop_ = false;
};
