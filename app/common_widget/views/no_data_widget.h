#pragma once

#include <QWidget>

#include <optional>

class CommonSvg;
class QLabel;

// The "no data" illustration above a message in the brand colour. The
// illustration takes a share of the window: 30 % × 20 % below desktop size,
// 40 % × 40 % at desktop size, unless given.
class NoDataWidget : public QWidget {
    Q_OBJECT
public:
    explicit NoDataWidget(const QString& message, std::optional<qreal> widthPercent = std::nullopt,
                          std::optional<qreal> heightPercent = std::nullopt,
                          QWidget* parent = nullptr);

    QString message() const;
    // The illustration's box for the window shown in now.
    QSizeF illustrationSize() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    std::optional<qreal> widthPercent_;
    std::optional<qreal> heightPercent_;
    CommonSvg* picture_;
    QWidget* gap_;
    QLabel* message_;
};
