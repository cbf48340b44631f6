#pragma once

#include "features/conversation/presentation/report/utils/report_date_line.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class ReportScheduleChip;

// The "From" and "To" ends of a report's period. With a pick action it is the
// editor's row and shows both ends; without, it shows only the ends that have a
// moment (nothing when neither has one).
class ReportDateRangeRow : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<ReportMoment> from;
        std::optional<ReportMoment> to;
        std::function<void()> onPickFrom;
        std::function<void()> onPickTo;
        std::function<void()> onClearFrom;
        std::function<void()> onClearTo;
        std::optional<QColor> chipColor;
        bool compact = false;
    };

    explicit ReportDateRangeRow(Params params, QWidget* parent = nullptr);

    // Rebuilds the ends for new moments or a new layout.
    void setParams(Params params);
    const Params& params() const { return params_; }

    ReportScheduleChip* fromChip() const { return fromChip_; }
    ReportScheduleChip* toChip() const { return toChip_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildEnd(bool isFrom);
    void fitDirection();

    Params params_;
    QBoxLayout* row_;
    ReportScheduleChip* fromChip_ = nullptr;
    ReportScheduleChip* toChip_ = nullptr;
};
