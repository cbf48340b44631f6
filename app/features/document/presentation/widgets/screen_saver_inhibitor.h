#pragma once

#include <QObject>

#include <optional>

// Keeps the display awake while a video plays: the freedesktop ScreenSaver interface on the
// session bus where it is present, else nothing.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setActive(bool active);
    bool isActive() const { return wanted_; }
    // The service's cookie while it holds the display awake.
    std::optional<quint32> cookie() const { return cookie_; }

private:
    void inhibit();
    void release();

    bool wanted_ = false;
    bool asking_ = false;
    std::optional<quint32> cookie_;
};
