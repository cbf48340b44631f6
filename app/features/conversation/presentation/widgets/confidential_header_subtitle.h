#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ConfidentialBadge;
class ProviderContainer;
class QHBoxLayout;

// The chat header's subtitle line: the subtitle alone (or nothing) for an ordinary
// conversation; for a confidential one the confidential badge (18), then, with a
// subtitle, a gap of 4 and the subtitle, which may shrink. Follows the conversation
// turning confidential while shown.
class ConfidentialHeaderSubtitle : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal badgeSize = 18;
    static constexpr int gap = 4;

    // Takes ownership of `subtitle` (may be null).
    ConfidentialHeaderSubtitle(ProviderContainer& container, QString slug,
                               QWidget* subtitle = nullptr, QWidget* parent = nullptr);

    bool showsBadge() const;
    QWidget* subtitle() const { return subtitle_; }

private:
    void apply(bool confidential);

    QString slug_;
    QPointer<QWidget> subtitle_;
    ConfidentialBadge* badge_;
    QHBoxLayout* layout_;
};
