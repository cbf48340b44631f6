#pragma once

#include "features/token_management/domain/entities/member_token_usage.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class ProviderContainer;
class QVBoxLayout;

// One member's AI token usage: the header from the list at once, then the detail read again
// for the sheet (ring, used and remaining, the utilisation meter, the daily consumption once
// the detail is in, and the usage per provider). It changes nothing.
class MemberTokenUsageSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 732;
    static constexpr int summaryWidth = 303;

    MemberTokenUsageSideSheet(ProviderContainer& container, MemberTokenUsage member,
                              QWidget* parent = nullptr);

    // From the right at min(732, window width) on desktop-size windows, else a bottom sheet of
    // 80 % of the height; completes when it closes.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  MemberTokenUsage member);

    AsyncValueWidget* detailView() const { return detail_; }

private:
    QWidget* buildBody(const MemberTokenUsage& detail);
    QWidget* buildSummary(const MemberTokenUsage& detail);
    QWidget* buildUtilisation(const MemberTokenUsage& detail);
    QWidget* buildConsumption();
    QWidget* buildProviderRow(const ProviderTokenUsage& usage);
    void close();

    ProviderContainer& container_;
    MemberTokenUsage member_;
    AsyncValueWidget* detail_ = nullptr;
};
