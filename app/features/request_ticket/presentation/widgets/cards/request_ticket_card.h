#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class CommonSvg;
class QLabel;
struct AppThemeData;

// The outline of ticket panels and cards: a fixed lilac in the light theme, else the scheme's
// high surface container.
QColor requestTicketOutline(const AppThemeData& theme);
QColor requestTicketOutline(const QWidget* context);
// The fill of ticket panels (remark boxes, person rows): a pale lilac in the light theme, else
// the scheme's low surface container.
QColor requestTicketPanelBg(const AppThemeData& theme);
QColor requestTicketPanelBg(const QWidget* context);

// A full-width box on the surface colour, corners of 8 and a border (the ticket outline
// unless a colour is given) around its child. Painted, so it follows a theme change.
class RequestTicketCard : public QWidget {
    Q_OBJECT
public:
    // Takes the child over.
    explicit RequestTicketCard(QWidget* child, const QMargins& padding = QMargins(20, 20, 20, 20),
                               std::optional<QColor> borderColor = std::nullopt,
                               qreal borderWidth = 1, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QColor borderColorShown() const;
    qreal borderWidth() const { return borderWidth_; }

    static constexpr qreal kRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    std::optional<QColor> borderColor_;
    qreal borderWidth_;
};

// A ticket card padded 20 with a header row (an optional 24 × 24 icon in the on-surface
// colour, 10, then the title in 18-point semi-bold) and 16 below it the section's content.
class RequestTicketSectionCard : public RequestTicketCard {
    Q_OBJECT
public:
    // Takes the child over; an empty `iconAsset` shows no icon and no gap.
    RequestTicketSectionCard(const QString& title, const QString& iconAsset, QWidget* child,
                             QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    // Null without an icon.
    CommonSvg* icon() const { return icon_; }
    QWidget* content() const { return content_; }

    static constexpr int kHeaderGap = 16;
    static constexpr int kIconGap = 10;

private:
    QLabel* title_;
    CommonSvg* icon_ = nullptr;
    QWidget* content_;
};
