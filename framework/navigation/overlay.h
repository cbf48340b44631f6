#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

// Where the Overlay keeps an entry: aligned inside the overlay less the
// margins, at the entry's preferred size, and again after every resize.
struct OverlayPlacement {
    Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignHCenter;
    QMargins margins{16, 16, 16, 16};
    // While the entry shows, clicks anywhere else on the overlay are swallowed
    // (and reported by Overlay::barrierClicked) instead of reaching the routes.
    bool blocksInput = false;
};

// The layer above every route, modal ones included, for toasts and pop-ups.
// Outside its entries it is transparent to the mouse, and it is hidden while
// it has nothing to show.
class Overlay : public QWidget {
    Q_OBJECT
public:
    explicit Overlay(QWidget* parent = nullptr);
    ~Overlay() override;

    // The overlay of the navigator that is `widget` or contains it.
    static Overlay* of(const QWidget* widget);

    // Takes ownership of `entry` and shows it above the other entries. This
    // form leaves the geometry to the caller (pop-ups next to an anchor).
    void insert(QWidget* entry);
    void insert(QWidget* entry, const OverlayPlacement& placement);
    // Hides the entry and deletes it later (safe from the entry's own slots).
    void remove(QWidget* entry);
    bool contains(const QWidget* entry) const;
    // Bottom first.
    QList<QWidget*> entries() const;

signals:
    void barrierClicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        std::optional<OverlayPlacement> placement;
    };

    void add(QWidget* entry, std::optional<OverlayPlacement> placement);
    int indexOf(const QObject* entry) const;
    void place(const Entry& entry);
    void placeAll();
    // Mask and visibility follow the shown entries.
    void updateInputRegion();
    bool blocksInput() const;
    bool onEntry(const QPoint& pos) const;

    QList<Entry> entries_;
    bool pressedOutside_ = false;
};
