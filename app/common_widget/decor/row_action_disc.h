#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class AppLoadingIndicator;
class CommonInkWell;
class CommonSvg;

// The round icon action of table rows ("View Detail", "Archive", …). Without
// an action it is disabled and faded; while loading it shows a spinner and
// refuses taps but keeps its full colour.
class RowActionDisc : public QWidget {
    Q_OBJECT
public:
    RowActionDisc(const QString& iconPath, const QColor& iconColor, const QColor& backgroundColor,
                  const QString& tooltip, std::function<void()> onTap = {},
                  QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    void setIsLoading(bool loading);
    bool isLoading() const { return isLoading_; }
    void setIconSize(qreal size);
    // The diameter.
    void setDiscSize(qreal size);

    bool isEnabledAction() const { return static_cast<bool>(onTap_); }
    // A tap would run the action.
    bool isActive() const { return onTap_ && !isLoading_; }
    // The fill painted now.
    QColor effectiveBackground() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString iconPath_;
    QColor iconColor_;
    QColor backgroundColor_;
    std::function<void()> onTap_;
    qreal iconSize_ = 14;
    qreal size_ = 24;
    bool isLoading_ = false;
    CommonInkWell* well_;
    CommonSvg* icon_;
    AppLoadingIndicator* spinner_ = nullptr;
};
