#pragma once

#include <QWidget>

class CommonSvg;

// The mark of a confidential conversation: its shield icon at the given size. Stands in
// for the badge of the message rendering until that exists.
class ConfidentialBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr char iconPath[] = "assets/icons/lucide/shield-check.svg";
    static constexpr QRgb color = 0xFFFB2C36;

    explicit ConfidentialBadge(qreal size, QWidget* parent = nullptr);

    qreal badgeSize() const { return size_; }

private:
    qreal size_;
    CommonSvg* icon_;
};
