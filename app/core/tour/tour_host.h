#pragma once

#include <QString>
#include <QWidget>

// Hosts one tour for its subtree: it shows its child unchanged and tells the
// marked controls below it which tour they belong to. It starts no tour.
class TourHost : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    TourHost(const QString& tourId, QWidget* child, QWidget* parent = nullptr);

    const QString& tourId() const { return tourId_; }
    QWidget* child() const { return child_; }

    // The nearest host that is `context` or encloses it; null outside every host.
    static TourHost* nearest(const QWidget* context);
    // Whether the nearest enclosing host hosts `tourId`.
    static bool hostsScope(const QWidget* context, const QString& tourId);

private:
    QString tourId_;
    QWidget* child_;
};
