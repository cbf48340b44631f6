#pragma once

#include "features/request_ticket/domain/entities/work_request_candidate.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class ElidedLabel;
class ProviderContainer;
class QLabel;
class QScrollArea;
class RequestTicketAvatar;
class RequestTicketMetaChip;
class SideSheetBackHeader;

// Opens the people who may act on an approval step from the right edge (520 wide at desktop
// size, else 92 % of the window); completes when it closes.
QCoro::Task<void> showRequestTicketPersonsSideSheet(QWidget* context, ProviderContainer& container,
                                                    QList<WorkRequestCandidate> persons);
// Opens the remark of a decision the same way (512 wide at desktop size, else 92 %).
QCoro::Task<void> showRequestTicketRemarkSideSheet(QWidget* context, QString remark);

// The sheets' bodies, shown only through the openers above (tests build them directly).
namespace request_ticket_sheets {

inline constexpr int kPersonsDesktopWidth = 520;
inline constexpr int kRemarkDesktopWidth = 512;
inline constexpr double kNarrowWidthFactor = 0.92;

// The sheet's width where `context` is shown.
double sideSheetWidth(const QWidget* context, int desktopWidth);

// The number in bold brand text on the brand tint, fully rounded.
class CountBadge : public QWidget {
    Q_OBJECT
public:
    explicit CountBadge(int count, QWidget* parent = nullptr);

    int count() const { return count_; }
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    int count_;
    QLabel* label_;
};

// One person: avatar 44, the name in bold brand text and a wrapping line of boxed chips (the
// position, then each department in the order given).
class PersonRow : public QWidget {
    Q_OBJECT
public:
    PersonRow(ProviderContainer& container, const WorkRequestCandidate& person,
              QWidget* parent = nullptr);

    RequestTicketAvatar* avatar() const { return avatar_; }
    ElidedLabel* nameLabel() const { return name_; }
    QList<RequestTicketMetaChip*> chips() const { return chips_; }

    static constexpr int kAvatarSize = 44;
    static constexpr qreal kRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RequestTicketAvatar* avatar_;
    ElidedLabel* name_;
    QList<RequestTicketMetaChip*> chips_;
};

// "Persons" with the count, then a scrolling list of the persons, 12 apart.
class RequestTicketPersonsSideSheet : public QWidget {
    Q_OBJECT
public:
    RequestTicketPersonsSideSheet(ProviderContainer& container, QList<WorkRequestCandidate> persons,
                                  QWidget* parent = nullptr);

    SideSheetBackHeader* header() const { return header_; }
    CountBadge* countBadge() const { return badge_; }
    QList<PersonRow*> rows() const { return rows_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    SideSheetBackHeader* header_;
    CountBadge* badge_;
    QScrollArea* scroll_;
    QList<PersonRow*> rows_;
};

// "View Remark", then the label "Remark" over the text in a box at least 124 high; the body
// scrolls.
class RemarkSheet : public QWidget {
    Q_OBJECT
public:
    explicit RemarkSheet(QString remark, QWidget* parent = nullptr);

    SideSheetBackHeader* header() const { return header_; }
    QLabel* remarkLabel() const { return label_; }
    QLabel* remarkText() const { return text_; }
    QWidget* remarkBox() const { return box_; }
    QScrollArea* scrollArea() const { return scroll_; }

    static constexpr int kBoxMinHeight = 124;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    SideSheetBackHeader* header_;
    QScrollArea* scroll_;
    QLabel* label_;
    QWidget* box_;
    QLabel* text_;
};

} // namespace request_ticket_sheets
