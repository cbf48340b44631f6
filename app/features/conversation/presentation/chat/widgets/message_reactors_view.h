#pragma once

#include "features/conversation/presentation/utils/message_reaction_groups.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

// Where the desktop reactors popup goes on a screen of `screen` size.
struct ReactorsPopupGeometry {
    static constexpr int kWidth = 320;
    static constexpr int kMargin = 8;
    static constexpr int kMinHeight = 140;
    static constexpr int kMaxHeight = 380;

    bool above = false;
    int left = 0;
    int maxHeight = 0;
    // Top edge when below the anchor; bottom edge when above it.
    int edge = 0;

    static ReactorsPopupGeometry forAnchor(QSize screen, QPoint anchor);
    // The popup's rectangle for a content of `height` (already within maxHeight).
    QRect rectFor(int height) const;
};

// Who reacted: the title with the count, filter chips when two or more emoji occur
// ("All" first, then by count), and the rows of the chosen emoji's reactors.
class ReactorsBody : public QWidget {
    Q_OBJECT
public:
    explicit ReactorsBody(QList<MessageReactor> reactors, QWidget* parent = nullptr);

    QString title() const;
    // Chip labels in order ("All 3", "👍 2", ...); empty when no chips are shown.
    QStringList chipLabels() const;
    // None: every reactor.
    void setFilter(std::optional<QString> emoji);
    // Names of the listed reactors, in order.
    QStringList shownNames() const;

private:
    void rebuildRows();

    QList<MessageReactor> reactors_;
    std::optional<QString> filter_;
    QList<std::pair<QString, int>> counts_;
    QLabel* title_ = nullptr;
    QHBoxLayout* chips_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QStringList chipLabels_;
};

// The card around the body: all corners rounded with elevation as a popup, the top
// ones only as a sheet.
class ReactorsSurface : public QWidget {
    Q_OBJECT
public:
    ReactorsSurface(QList<MessageReactor> reactors, bool sheetForm, int maxHeight,
                    QWidget* parent = nullptr);
    ReactorsBody* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReactorsBody* body_;
    bool sheetForm_;
};

// Opens who reacted: next to `anchor` (global) on desktop sizes, else as a sheet.
// Completes when closed, at once when there is nobody.
QCoro::Task<void> showMessageReactors(QPoint anchor, QWidget* context,
                                      QList<MessageReactor> reactors);
