#pragma once

#include <QString>
#include <QWidget>

// A balance and its unit on one baseline (the amount 40 px bold, the unit 28 px bold); the
// amount shrinks (never grows) to fit the width. The deposit's "Ks" and the token wallet's
// "TK" alike.
class DepositBalanceAmountLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int amountSize = 40;
    static constexpr int unitSize = 28;

    DepositBalanceAmountLine(QString amount, QString unit, QWidget* parent = nullptr);

    QString amount() const { return amount_; }
    // The pixel size the amount is drawn at now.
    int pixelSize() const { return fittedSize(width()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontAt(int size) const;
    int lineHeight() const;
    int naturalWidth(int size) const;
    int fittedSize(int width) const;

    QString amount_;
    QString unit_;
};
