#pragma once

#include "features/api_integration/presentation/providers/cloud_pbx_state.h"

#include <QLineF>
#include <QWidget>

#include <array>

// The three rungs of the setup sheet on a 66 px strip: filled accent circles for the steps
// reached, outlined ones for the rest, joined by 3 px connectors.
class PbxSetupStepper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 66;
    static constexpr qreal kMaxSlotWidth = 160;
    static constexpr qreal kCircle = 32;
    static constexpr qreal kConnectorWidth = 3;
    static constexpr QRgb kUnreachedLabel = 0xFF979DD6;

    // Where the slots and connectors of a strip `width` wide lie.
    struct Geometry {
        qreal slotWidth = 0;
        std::array<qreal, 3> starts{};
        // From the centre of slot i - 1 to the centre of slot i, for i = 1, 2.
        std::array<QLineF, 2> connectors;
    };
    static Geometry geometryFor(qreal width);
    // Rung 0, 1 or 2 is reached at `step` when it is not past the step's index.
    static bool isReached(int rung, PbxSetupStep step) { return rung <= int(step); }

    explicit PbxSetupStepper(QWidget* parent = nullptr);

    void setStep(PbxSetupStep step);
    PbxSetupStep step() const { return step_; }
    QStringList labels() const;

    QSize sizeHint() const override { return {480, kHeight}; }
    QSize minimumSizeHint() const override { return {0, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PbxSetupStep step_ = PbxSetupStep::serverConfiguration;
};
