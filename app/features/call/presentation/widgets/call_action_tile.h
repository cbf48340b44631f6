#pragma once

#include "features/call/presentation/widgets/call_pad_button.h"

#include <functional>

class CallActionTileFace;

// One control of the active call view: the icon above a one-line label on a pad button.
// Enabled: icon and label in the accent colour; disabled: both muted at half opacity and no tap
// action at all. Active: the tinted surface and a bold label. 100 × 80 (icon 24, label 13), or
// 80 × 56 (icon 20, label 11) when compact; translucent over video (55 % fill, thin border, no
// shadow), else a soft shadow.
class CallActionTile : public CallPadButton {
    Q_OBJECT
public:
    struct Settings {
        QString iconPath;
        bool compact = false;
        bool translucent = false;
    };

    explicit CallActionTile(Settings settings, QWidget* parent = nullptr);

    // `onTap` is kept only while enabled.
    void apply(const QString& label, bool enabled, bool active, std::function<void()> onTap = {});
    // Shrinks box, icon and label by one factor (1 = natural size).
    void setScale(qreal factor);
    // A switch (mute, hold, speaker …): its active look is its on state for screen readers.
    void setIsSwitch(bool isSwitch);

    QString label() const;
    QString iconPath() const { return settings_.iconPath; }
    bool isEnabledLook() const { return enabled_; }
    bool isActive() const { return active_; }
    CallActionTileFace* face() const { return face_; }

    static QSize naturalSize(bool compact) { return compact ? QSize(80, 56) : QSize(100, 80); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshLook();

    Settings settings_;
    CallActionTileFace* face_;
    bool enabled_ = true;
    bool active_ = false;
    bool hasTap_ = false;
    bool isSwitch_ = false;
    qreal scale_ = 1;
};

// The painted icon and label of a CallActionTile.
class CallActionTileFace : public QWidget {
    Q_OBJECT
public:
    CallActionTileFace(QString iconPath, bool compact, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    void setLook(const QColor& color, bool bold, qreal scale);
    QColor color() const { return color_; }
    bool isBold() const { return bold_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString iconPath_;
    bool compact_;
    QString label_;
    QColor color_;
    bool bold_ = false;
    qreal scale_ = 1;
};
