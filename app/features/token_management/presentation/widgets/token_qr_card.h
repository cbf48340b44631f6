#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

// The payment code on a card at most 340 px wide: the amount in Ks, the bracketed code of the
// payload and the countdown ("Expires in" 0:42), or "Expired" with the code greyed under the
// refresh button.
class TokenQrCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 340;
    static constexpr int maxCode = 240;
    static constexpr int bracket = 34;
    static constexpr int padding = 20;

    TokenQrCard(QString payload, qint64 amount, std::function<void()> onReissue,
                QWidget* parent = nullptr);

    void setCountdown(const QString& label, bool expired);

    const QString& payload() const { return payload_; }
    bool isExpired() const { return expired_; }
    // The side of the code: the room the card has inside less the brackets, 0 to 240.
    int codeSize() const;
    // Where the code is drawn, in the card's coordinates.
    QRect codeRect() const;
    QLabel* countdownLabel() const { return countdown_; }
    QLabel* expiresLabel() const { return expires_; }
    // Shown only once expired.
    QAbstractButton* refreshButton() const { return refresh_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void place();
    int codeSizeFor(int width) const;
    int amountHeight() const;

    QString payload_;
    qint64 amount_;
    QString label_;
    bool expired_ = false;
    QWidget* code_;
    QLabel* expires_;
    QLabel* countdown_;
    QAbstractButton* refresh_;
};
