#pragma once

#include <QString>
#include <QWidget>

class CommonSvg;
class ElidedLabel;

// A 16 × 16 icon and a 13-point line of text, both muted, no wider than they need (the text
// cut with an ellipsis when short of room). Boxed: on the panel fill, corners of 6, padded.
class RequestTicketMetaChip : public QWidget {
    Q_OBJECT
public:
    RequestTicketMetaChip(const QString& iconAsset, const QString& text, bool boxed,
                          QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString iconAsset() const { return iconAsset_; }
    bool isBoxed() const { return boxed_; }
    CommonSvg* icon() const { return icon_; }
    ElidedLabel* label() const { return label_; }
    // The fill shown behind a boxed chip; invalid when not boxed.
    QColor fillColor() const;

    static constexpr int kIconSize = 16;
    static constexpr qreal kRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QString iconAsset_;
    bool boxed_;
    CommonSvg* icon_;
    ElidedLabel* label_;
};
