#pragma once

#include "core/tour/tour_key.h"
#include "core/tour/tour_keys_provider.h"

#include <QString>
#include <QWidget>

class AppLocalizations;

// Marks one control as a tour step. It paints nothing of its own: outside a
// host of its tour it shows exactly its child. Inside one it would be the
// step's highlight, but no tour is ever started, so it only keeps the step.
class AppShowcase : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    AppShowcase(const TourKey& stepKey, const QString& tourId, const QString& title,
                const QString& description, QWidget* child, QWidget* parent = nullptr);

    const TourKey& stepKey() const { return stepKey_; }
    const QString& tourId() const { return tourId_; }
    const QString& title() const { return title_; }
    const QString& description() const { return description_; }
    QWidget* child() const { return child_; }
    // Whether the nearest host above hosts this showcase's tour.
    bool isHosted() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TourKey stepKey_;
    QString tourId_;
    QString title_;
    QString description_;
    QWidget* child_;
};

// A screen's marking of one control: `control` wrapped in an AppShowcase with
// the step's texts and key, or `control` itself when the step has no texts or
// no key in `keys` (the keys of the screen's tour, from tourKeysProvider).
QWidget* markTourStep(const AppLocalizations& texts, const TourKeys& keys, const QString& tourId,
                      const QString& step, QWidget* control);
