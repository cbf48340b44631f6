#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tag_card {
// "-" for an absent or empty text.
QString orDash(const std::optional<QString>& text);
// Local time, "dd MMM yyyy  HH:mm" when `withTime`, else "dd MMM yyyy"; "-" without a date.
QString dateText(const std::optional<QDateTime>& date, bool withTime);
} // namespace tag_card

// One tag of the mobile lists: its name in the brand colour, who created it when known, and
// the creation day; a tap runs `onTap`.
class TagCard : public QWidget {
    Q_OBJECT
public:
    TagCard(const Tag& tag, std::function<void()> onTap, QWidget* parent = nullptr);

    const Tag& tag() const { return tag_; }
    QLabel* nameLabel() const { return name_; }
    // Null when the creator is unknown.
    QLabel* creatorLabel() const { return creator_; }
    QLabel* dateLabel() const { return date_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Tag tag_;
    std::function<void()> onTap_;
    QLabel* name_;
    QLabel* creator_ = nullptr;
    QLabel* date_;
};
