/*
 * Builds one page with two schedule pickers side by side, one left to choose its own preset and
 * one given a time that has already passed. The dialogs are embedded as ordinary widgets in the
 * page's layout and are not opened as windows.
 */
#include "gallery_section.h"

#include "common_widget/schedule/schedule_picker_dialog.h"
#include "utils/format/date_time_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* schedulePage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);
    const QDateTime now = DateTimeContext::toLocal(DateTimeContext::now());
    // Yesterday at 00:15 is in the past at whatever hour the gallery runs: even at 00:05 it lies
    // 23 hours and 50 minutes back. Today at 00:15 would still be ahead then. The time zone is
    // taken from the same local "now".
    const std::pair<QString, std::optional<QDateTime>> dialogs[] = {
        {QStringLiteral("Preset: the next half hour"), std::nullopt},
        {QStringLiteral("Initial time in the past (shown selected)"),
         QDateTime(now.date().addDays(-1), QTime(0, 15), now.timeZone())},
    };
    for (const auto& [title, initial] : dialogs) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(title);
        label->setStyleSheet(QStringLiteral("font-weight: 600;"));
        column->addWidget(label);
        auto* dialog = new SchedulePickerDialog(initial);
        // A layout would otherwise size the dialog to its column, so its greatest width is fixed
        // here.
        dialog->setFixedWidth(SchedulePickerDialog::kMaxWidth);
        column->addWidget(dialog);
        column->addStretch();
        row->addLayout(column);
    }
    return page;
}

} // namespace

QList<GallerySection> scheduleGallerySections() {
    return {
        {QStringLiteral("schedule_picker"), QStringLiteral("Schedule picker"), schedulePage},
    };
}
