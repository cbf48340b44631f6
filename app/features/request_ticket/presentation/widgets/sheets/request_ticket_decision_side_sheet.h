#pragma once

#include "features/request_ticket/presentation/providers/request_ticket_decision_notifier.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonRadioBase;
class CommonTextField;
class SideSheetBackHeader;

// Opens the decision sheet from the right edge (512 wide at desktop size, else 92 % of the
// window) and gives what "Submit" collected; none for any other close.
QCoro::Task<std::optional<RequestTicketDecisionResult>>
showRequestTicketDecisionSideSheet(QWidget* context, ProviderContainer& container,
                                   RequestTicketDecisionArgs args);

namespace request_ticket_sheets {

inline constexpr int kDecisionDesktopWidth = 512;

// The sheet's body: the reasons as radios, the purchase amount for a purchase reason, the
// remark and "Submit". It holds the decision notifier while it lives.
class RequestTicketDecisionSideSheet : public QWidget {
    Q_OBJECT
public:
    RequestTicketDecisionSideSheet(ProviderContainer& container, RequestTicketDecisionArgs args,
                                   std::function<void(RequestTicketDecisionResult)> onSubmit,
                                   QWidget* parent = nullptr);
    ~RequestTicketDecisionSideSheet() override;

    SideSheetBackHeader* header() const { return header_; }
    const QList<CommonRadioBase*>& reasonRadios() const { return radios_; }
    // Shown only for a purchase reason.
    QWidget* purchaseBlock() const { return purchase_; }
    CommonTextField* amountField() const { return amount_; }
    CommonTextField* remarkField() const { return remark_; }
    CommonButton* submitButton() const { return submit_; }

    static constexpr int kFieldWidth = 300;

private:
    void follow(const RequestTicketDecisionState& state);

    ProviderContainer& container_;
    RequestTicketDecisionArgs args_;
    std::function<void(RequestTicketDecisionResult)> onSubmit_;
    ProviderSubscription hold_;
    SideSheetBackHeader* header_;
    QList<CommonRadioBase*> radios_;
    QWidget* purchase_ = nullptr;
    CommonTextField* amount_ = nullptr;
    CommonTextField* remark_;
    CommonButton* submit_;
};

} // namespace request_ticket_sheets
