#pragma once

#include <QColor>
#include <optional>

#include <QLabel>

class TimeSource;

// A dark message strip along the bottom of a sheet: one at a time per host, gone after
// 4 s (on the given clock) or when the host goes.
class SnackBar : public QLabel {
    Q_OBJECT
public:
    // `background` unset: the dark grey strip.
    static SnackBar* show(QWidget* host, const QString& message, TimeSource& time,
                          std::optional<QColor> background = std::nullopt);
    // The strip shown over `host` now, or null.
    static SnackBar* current(QWidget* host);

    static constexpr int kDurationMs = 4000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* host, const QString& message, const QColor& background);
    void place();
};
