#pragma once

#include <QWidget>

class CommonSvg;

// The mark of a confidential conversation (list previews, protected files, the chat
// header): its badge icon at the given size, in its own colours.
class ConfidentialBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr char iconPath[] = "assets/svgs/confidential_badge_icon.svg";

    explicit ConfidentialBadge(qreal size, QWidget* parent = nullptr);

    qreal badgeSize() const { return size_; }

private:
    qreal size_;
    CommonSvg* icon_;
};
