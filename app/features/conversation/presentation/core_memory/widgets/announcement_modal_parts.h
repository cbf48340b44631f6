#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The frame of the forced-read modal and of the announcement view: at desktop size a box of
// at most 991 × 697, else a bottom panel of at most 85 % of the height; a white-to-blue
// gradient with a blue border in the light theme, the surface with an outline in the dark.
class AnnouncementModalShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 991;
    static constexpr int kMaxHeight = 697;
    static constexpr int kScreenMargin = 24;
    static constexpr double kPanelHeightShare = 0.85;

    AnnouncementModalShell(bool desktop, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    bool isDesktop() const { return desktop_; }
    // The size the shell takes inside an area of `available`.
    QSize sizeFor(const QSize& available) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool desktop_;
    QVBoxLayout* column_;
};

// The megaphone tile, title, subtitle, divider and date line. Forced: pale red and pink;
// normal: pale blue and a blue subtitle.
class AnnouncementHeader : public QWidget {
    Q_OBJECT
public:
    AnnouncementHeader(bool forced, QString title, QString subtitle, QString dateLine,
                       QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

private:
    QLabel* title_;
    QLabel* subtitle_;
};

// The item's title, body and attachments, scrolling; every change of its scroll metrics
// (an image laid out later, a resize) is reported to `onMetrics`.
class AnnouncementBody : public QWidget {
    Q_OBJECT
public:
    AnnouncementBody(ProviderContainer& container, const CoreMemory& memory, bool narrow,
                     std::function<void()> onMetrics, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }

private:
    QScrollArea* scroll_;
};

// "↕ Scroll to bottom to enable acknowledgment".
class ScrollPromptChip : public QWidget {
    Q_OBJECT
public:
    explicit ScrollPromptChip(QWidget* parent = nullptr);
};

// The one button: 140 × 36 at the right at desktop size, else the full width and 44 high;
// a small white spinner while `busy`.
class AnnouncementFooter : public QWidget {
    Q_OBJECT
public:
    AnnouncementFooter(bool desktop, QString label, QWidget* parent = nullptr);

    CommonButton* button() const { return button_; }
    void setState(bool enabled, bool busy, std::function<void()> onPressed);

private:
    CommonButton* button_;
};

// The cross in the top right corner (tooltip "Cancel").
QToolButton* announcementCloseButton(QWidget* parent);

// Shows `content` in the modal frame's route: at desktop size a dialog over a 25 % black
// barrier, otherwise a bottom sheet. `dismissible` lets a click outside (and, on the sheet, a
// drag) close it. Completes when the route is gone.
QCoro::Task<void> showAnnouncementModal(QWidget* context, AnnouncementModalShell* content,
                                        bool dismissible);
// Whether the route showing `content` may be popped by Back or Escape.
void setAnnouncementModalPopGuard(QWidget* content, std::function<bool()> mayPop);
// Takes the route showing `content` off its navigator; false when it is not shown.
bool closeAnnouncementModal(QWidget* content);
