#pragma once

#include "framework/state/provider.h"

#include <QWidget>

// Whether the current company (as listed in the session's companies, else the session's
// current company) has its PBX configured; false without a current company.
extern const Provider<bool> isWazoConfiguredProvider;

// Shows its child; the floating call window joins it with the phone. Until then it is a
// plain frame around the child.
class CallWindowHost : public QWidget {
    Q_OBJECT
public:
    explicit CallWindowHost(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};
