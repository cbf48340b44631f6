#pragma once

#include "features/business_infra/domain/entities/business_card.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class BusinessInfraTexts;
class QPainter;
struct AppThemeData;

// The colours and fonts a card is drawn with, taken once per theme.
struct BusinessCardLook {
    QColor surface;
    QColor onSurface;
    QColor secondaryText;
    QColor divider;
    QColor accent;
    QColor tint;
    QColor danger;
    QColor oneOffAccent;
    bool dark = false;
    QFont base;

    static BusinessCardLook of(const AppThemeData& theme);
};

// A short text on a pill, with an optional icon, as the card draws it.
struct BusinessCardChip {
    QString icon;
    QString text;
    QColor foreground;
    QColor background;

    bool operator==(const BusinessCardChip&) const = default;
};

// One card as the canvas paints it: 320 wide, as tall as its content. Built for a card, the
// texts and the look; its layout is computed once and kept until one of them changes. It
// draws in its own coordinates (top-left at 0, 0) and tells which part a point lies on.
class BusinessCardNode {
public:
    static constexpr double kWidth = 320;
    static constexpr double kRadius = 12;
    static constexpr double kIconButton = 28;
    static constexpr double kNoteButton = 24;

    enum class Part { none, body, header, connect, edit, remove, note };

    BusinessCardNode(const BusinessCard& card, const BusinessInfraTexts& texts,
                     const BusinessCardLook& look);
    ~BusinessCardNode();
    BusinessCardNode(const BusinessCardNode&) = delete;
    BusinessCardNode& operator=(const BusinessCardNode&) = delete;

    double height() const { return height_; }
    QSizeF size() const { return {kWidth, height_}; }
    const BusinessCard& card() const { return card_; }

    void paint(QPainter& painter, bool selected, bool linkSource, bool hovered) const;
    // The same through a picture kept for the painter's scale and the three states: a card
    // that only moves is copied, not drawn again. Past a scale of 2 it draws directly.
    void paintCached(QPainter& painter, bool selected, bool linkSource, bool hovered) const;
    // The part under `local` (card coordinates); `none` outside the card.
    Part hit(QPointF local) const;
    QRectF rectOf(Part part) const;
    // Where the ownership note opens from: the middle of the left edge.
    QPointF noteAnchor() const { return {0, height_ / 2}; }

    // What the frame shows, first match wins.
    static QColor borderColor(const BusinessCardLook& look, bool selected, bool linkSource,
                              bool hovered);
    static double borderWidth(bool selected, bool linkSource, bool hovered);
    static QColor backgroundColor(const BusinessCardLook& look, bool selected);

    // The chips under the contract lines, in order: expiry, renewal, reminder.
    static QList<BusinessCardChip> statusChips(const BusinessCard& card,
                                               const BusinessInfraTexts& texts,
                                               const BusinessCardLook& look);
    // The lines the painter writes, in order, for tests and screen readers.
    const QStringList& textLines() const { return lines_; }

private:
    struct Op;
    void layOut();

    BusinessCard card_;
    const BusinessInfraTexts& texts_;
    BusinessCardLook look_;
    double height_ = 0;
    QRectF header_;
    QRectF connect_;
    QRectF edit_;
    QRectF remove_;
    QRectF note_;
    QStringList lines_;
    std::vector<Op> ops_;
    mutable QPixmap picture_;
    mutable quint64 pictureKey_ = 0;
};
