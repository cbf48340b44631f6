#pragma once

#include "features/token_management/domain/entities/member_token_usage.h"

#include <QWidget>

struct AppThemeData;

// How much of a member's allowance is used: a row (infinity mark and "Unlimited", the
// used/limit ratio and the percent pill, or "No quota") and, except for "No quota", a bar.
// Compact in the table and the cards, larger in the member sheet.
class TokenUsageMeter : public QWidget {
    Q_OBJECT
public:
    enum class Kind { unlimited, quota, noQuota };

    TokenUsageMeter(MemberTokenUsage member, bool compact, QWidget* parent = nullptr);

    static Kind kindOf(const MemberTokenUsage& member);
    // The filled part of a bar: fraction x width, at least the height (a round dot) and at
    // most the width; nothing at 0.
    static double filledWidth(double fraction, double width, double height);

    Kind kind() const { return kindOf(member_); }
    // The texts the row shows, left and right ("" where there is none).
    QString ratioText() const;
    QString pillText() const;
    int barHeight() const { return compact_ ? 3 : 4; }
    int barGap() const { return compact_ ? 14 : 26; }

    // The meter drawn into `area`, for painted table cells; `pill` is the pill's text.
    static void paintMeter(QPainter& painter, const QRectF& area, const MemberTokenUsage& member,
                           bool compact, const AppThemeData& theme, const QString& pill);
    static int rowHeightFor(const AppThemeData& theme, bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int rowHeight() const;
    void retranslate();

    MemberTokenUsage member_;
    bool compact_;
};

// A rounded bar: the track across the width, the fraction from the left.
void paintTokenMeterBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& color,
                        const QColor& track);
