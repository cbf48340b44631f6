#pragma once

#include "features/storage/domain/entities/storage_usage_point.h"

#include <QColor>
#include <QWidget>

class QLabel;

// An extra legend entry after the file types (the dashboard's "Available").
struct StorageLegendExtra {
    QColor color;
    QString label;
};

// The legend of a breakdown: every file type of the list, also at 0 bytes,
// then the extras; one per line or wrapping.
class StorageLegendChips : public QWidget {
    Q_OBJECT
public:
    StorageLegendChips(QList<StorageTypeUsage> items, bool vertical,
                       QList<StorageLegendExtra> extras = {}, bool squareDots = false,
                       QWidget* parent = nullptr);

    // The labels in order, for tests and screen readers.
    QStringList entryLabels() const;
    bool squareDots() const { return squareDots_; }

    bool hasHeightForWidth() const override { return !vertical_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // Places the wrapping entries for `width`; returns the height used.
    int place(int width, bool apply) const;

    QList<StorageTypeUsage> items_;
    bool vertical_;
    QList<StorageLegendExtra> extras_;
    bool squareDots_;
    QList<QWidget*> entries_;
};
