#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QWidget>

class CallerInitial;
class ProviderContainer;

// The ringed initial or picture of the current call's peer: its name (the number when the
// name is empty) and, for a company member, the member's profile picture.
class CallPeerAvatar : public QWidget {
    Q_OBJECT
public:
    CallPeerAvatar(ProviderContainer& container, const ActiveCall& call, qreal size, qreal fontSize,
                   QWidget* parent = nullptr);

    CallerInitial* initial() const { return initial_; }

    QSize sizeHint() const override;

private:
    void rebuild(const QString& imageUrl);

    ProviderContainer& container_;
    QString name_;
    qreal size_;
    qreal fontSize_;
    QString imageUrl_;
    CallerInitial* initial_ = nullptr;
};
