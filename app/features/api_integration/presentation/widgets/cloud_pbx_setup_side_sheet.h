#pragma once

#include "features/api_integration/presentation/providers/cloud_pbx_state.h"

#include <QCoroTask>
#include <QWidget>

class PbxSetupStepper;
class ProviderContainer;
class QVBoxLayout;

// The sheet in which the company is connected to the PBX: the stepper and the current
// step (server settings, audio upload, call routing). It closes itself with a toast once
// the last step was saved or skipped.
class CloudPbxSetupSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 820;
    static constexpr double kMobileHeightFactor = 0.92;
    static constexpr int kRadius = 16;

    explicit CloudPbxSetupSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    using QWidget::show;
    // Starts the setup over, then shows the sheet until it closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    PbxSetupStepper* stepper() const { return stepper_; }
    // The widget of the current step.
    QWidget* stepBody() const { return body_; }
    QWidget* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showStep(PbxSetupStep step);
    void close();

    ProviderContainer& container_;
    QVBoxLayout* column_ = nullptr;
    PbxSetupStepper* stepper_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* close_ = nullptr;
    PbxSetupStep shownStep_ = PbxSetupStep::serverConfiguration;
    bool closing_ = false;
};
