#pragma once

#include "features/organization_chart/domain/entities/department.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>

class AppLocalizations;
class QPainter;

// The card of one department on the chart's plane. The chart paints every card itself (one
// painted view, not a widget per card); this class is the card's geometry and drawing.
class DepartmentNodeCard {
public:
    static constexpr qreal kWidth = 300;
    static constexpr qreal kPadding = 14;
    static constexpr qreal kTile = 36;
    static constexpr qreal kMenuIcon = 18;
    static constexpr qreal kStackHeight = 26;
    static constexpr qreal kAvatarRadius = 11;
    static constexpr qreal kAvatarStep = 18;
    static constexpr int kStackedAvatars = 3;

    // What the card needs of its theme.
    struct Look {
        bool dark = false;
        QColor surface;
        QColor outlineVariant;
        QColor primary;
        QColor text;
        QColor mutedText;
    };

    // The picture of a member's photo, or a null image while there is none.
    using AvatarImage = std::function<QImage(const DepartmentMember&)>;

    DepartmentNodeCard(const Department& department, bool selected, int childCount, bool showsMenu);

    // Height follows the content: taller when the avatar stack shows.
    static qreal heightFor(const Department& department);
    qreal height() const { return heightFor(department_); }
    // Relative to the card's top-left corner.
    QRectF menuButtonRect() const;
    // The department's colour: none without a code, the theme's primary for an unreadable one.
    static std::optional<QColor> highlightOf(const Department& department, const QColor& primary);

    // `menuIcon`: the three-dots picture, drawn into the menu button's box when shown.
    void paint(QPainter& painter, const QPointF& topLeft, const Look& look,
               const AppLocalizations& texts, const QImage& menuIcon,
               const AvatarImage& avatarImage) const;

private:
    const Department& department_;
    bool selected_;
    int childCount_;
    bool showsMenu_;
};
