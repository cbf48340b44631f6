#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Wraps the control that opens a popup menu. The control reports the popup it opened and its
// closing through the two callbacks its builder receives; when the wrapper goes while the popup
// is open (the call ended, the recording stopped from elsewhere), the popup is closed right
// after the current event, so it cannot outlive the control it belongs to.
class PopupCloseOnDispose : public QWidget {
    Q_OBJECT
public:
    using OnOpened = std::function<void(QWidget* popup)>;
    using OnClosed = std::function<void()>;
    // Returns the control; `context` is the wrapper.
    using Builder = std::function<QWidget*(QWidget* context, OnOpened onOpened, OnClosed onClosed)>;

    explicit PopupCloseOnDispose(const Builder& builder, QWidget* parent = nullptr);
    ~PopupCloseOnDispose() override;

    QWidget* control() const { return control_; }
    bool isPopupOpen() const { return open_; }
    QWidget* popup() const { return popup_; }

private:
    QWidget* control_ = nullptr;
    QPointer<QWidget> popup_;
    bool open_ = false;
};
