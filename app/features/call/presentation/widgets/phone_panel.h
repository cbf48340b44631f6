#pragma once

#include "features/call/domain/entities/call_transfer.h"
#include "features/call/presentation/phone_panel_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class DoodlePanelBackground;
class InkIconButton;
class ProviderContainer;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A short text in a pill: the tinted surface with accent text, or neutral greys when muted.
class PhoneStatusChip : public QWidget {
    Q_OBJECT
public:
    PhoneStatusChip(const QString& label, bool muted, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isMuted() const { return muted_; }
    void set(const QString& label, bool muted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool muted_;
};

// The phone panel's top bar: a disc for the direction or the transfer, the title, and the
// Minimize button and status chip that fit the call. Built with the window's minimized flag
// of the moment; while that is set it reads as the idle dial pad.
class PhonePanelHeader : public QWidget {
    Q_OBJECT
public:
    enum class Disc { none, incoming, outgoing, transfer };

    PhonePanelHeader(ProviderContainer& container, bool callMinimized, QWidget* parent = nullptr);

    Disc disc() const { return disc_; }
    QLabel* title() const { return title_; }
    // Null while not shown.
    InkIconButton* minimizeButton() const;
    PhoneStatusChip* statusChip() const { return chip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Shown {
        bool hasRecord = false;
        CallDirection direction = CallDirection::outgoing;
        bool isConnected = false;
        std::optional<TransferStage> transferStage;
        bool hasFinished = false;
        bool operator==(const Shown&) const = default;
    };
    Shown select() const;
    void apply(bool force);

    ProviderContainer& container_;
    bool callMinimized_;
    std::optional<Shown> shown_;
    Disc disc_ = Disc::none;
    QHBoxLayout* row_;
    QLabel* discLabel_;
    QLabel* title_;
    QPointer<InkIconButton> minimize_;
    QPointer<PhoneStatusChip> chip_;
};

// The full-size view of the current call: the header over the dial pad, the active call,
// the transfer screens or the finished-transfer view, on the doodle background. Counts itself
// among the mounted panels (a frame after it appears and after it goes), and shows the
// panel's and the phone's errors once each as toasts, clearing them after.
class PhonePanel : public QWidget {
    Q_OBJECT
public:
    enum class Body { dialPad, activeCall, transfer, finished };

    PhonePanel(ProviderContainer& container, bool alwaysShowHeader, QWidget* parent = nullptr);
    ~PhonePanel() override;

    Body body() const { return body_; }
    // Null while the header is left out.
    PhonePanelHeader* header() const { return header_; }
    QWidget* bodyWidget() const { return bodyWidget_; }

private:
    struct Shape {
        std::optional<FinishedTransfer> finished;
        bool hasCall = false;
        bool hasTransfer = false;
        bool isPicking = false;
        bool minimized = false;
        bool operator==(const Shape&) const = default;
    };
    Shape select() const;
    void apply();
    void showPanelError();
    void showPhoneError();

    ProviderContainer& container_;
    bool alwaysShowHeader_;
    bool counted_ = false;
    std::optional<Shape> shape_;
    Body body_ = Body::dialPad;
    std::optional<QString> panelError_;
    std::optional<QString> phoneError_;
    DoodlePanelBackground* background_;
    QVBoxLayout* column_;
    QPointer<PhonePanelHeader> header_;
    QPointer<QWidget> bodyWidget_;
};
