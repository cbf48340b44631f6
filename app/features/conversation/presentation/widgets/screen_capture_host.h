#pragma once

#include <QWidget>

class ProviderContainer;

// Around every screen: blocks the operating system's screen capture while a conversation
// whose policy forbids it is open, releases it when that ends (and, through the release
// provider it keeps alive, when the session ends), and tells the user when a capture is
// detected anyway. It draws nothing of its own. (Linux: the guard enforces nothing.)
class ScreenCaptureHost : public QWidget {
    Q_OBJECT
public:
    ScreenCaptureHost(ProviderContainer* container, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Follows the session's container across resets.
    void setContainer(ProviderContainer* container);

    // The notice for a detected capture; nothing while no navigator is mounted.
    static void showCaptureNotice();

private:
    QWidget* child_;
    QObject* subscription_ = nullptr;
};
