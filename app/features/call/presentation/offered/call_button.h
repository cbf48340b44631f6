#pragma once

#include "common_widget/buttons/ink_icon_button.h"

#include "framework/state/provider_subscription.h"

#include <QColor>

#include <optional>

class ProviderContainer;

// The voice or video call button of a direct chat's header. Absent (hidden, no size) while
// the company has no PBX; enabled only while the line is registered, no call runs, the other
// member is known and not known to lack a phone account. Failures of the dial reach the user
// as the phone's error, not here.
class CallButton : public InkIconButton {
    Q_OBJECT
public:
    struct Settings {
        QString slug;
        // Shown while dialling; may be empty.
        QString peerName;
        // The icon's tint while enabled.
        QColor color;
        bool isVideo = false;
        // Unset: the icon button's own (24 with 8 around it).
        std::optional<qreal> iconSize;
        std::optional<int> padding;
        std::optional<QSize> minimumSize;
    };

    CallButton(ProviderContainer& container, Settings settings, QWidget* parent = nullptr);

    // Whether the company has a PBX (the button exists at all).
    bool isOffered() const { return offered_; }
    const Settings& settings() const { return settings_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void watchPeer();
    void refresh();
    void call();

    ProviderContainer& container_;
    Settings settings_;
    bool offered_ = false;
    QString peer_;
    ProviderSubscription presence_;
};
