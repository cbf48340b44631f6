#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class PbxIvrEditor;
class PbxStepFooter;
class ProviderContainer;

// The IVR of the company's inbound number: the DID number, the greeting and the key
// routes with their announcements and members. The second tab of the connected page and
// the last setup step (`inSetup`: saving or "Skip" finishes the setup).
class PbxCallRouting : public QWidget {
    Q_OBJECT
public:
    PbxCallRouting(ProviderContainer& container, bool inSetup, QWidget* parent = nullptr);

    bool isInSetup() const { return inSetup_; }
    AsyncValueWidget* flowSwitch() const { return switch_; }
    // The editor once a flow is loaded; null before.
    QWidget* editor() const;
    PbxStepFooter* footer() const { return footer_; }

    QCoro::Task<void> save();

private:
    void refresh();

    ProviderContainer& container_;
    bool inSetup_;
    AsyncValueWidget* switch_ = nullptr;
    QPointer<PbxIvrEditor> editor_;
    PbxStepFooter* footer_ = nullptr;
    bool listening_ = false;
};
