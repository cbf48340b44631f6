#pragma once

#include "features/deposit/presentation/offered/deposit_panel.h"

#include <optional>

class ProviderContainer;
class QLabel;
class SlipUploadField;
class SlipUploadingRow;
class TransferDateField;
struct DepositCheckoutState;

// "Upload payment slip": the transfer date, the slip field, the uploading row while the
// slip goes up and the slip's error, over the top-up draft.
class DepositSlipPanel : public DepositPanel {
    Q_OBJECT
public:
    static constexpr int dateWidth = 240;

    explicit DepositSlipPanel(ProviderContainer& container, QWidget* parent = nullptr);

    TransferDateField* dateField() const { return date_; }
    SlipUploadField* slipField() const { return slip_; }
    SlipUploadingRow* uploadingRow() const { return uploading_; }
    QLabel* errorText() const { return error_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void present(const DepositCheckoutState& state);
    void retranslate();

    ProviderContainer& container_;
    TransferDateField* date_;
    SlipUploadField* slip_;
    SlipUploadingRow* uploading_;
    QLabel* error_;
    std::optional<QString> errorKey_;
};
