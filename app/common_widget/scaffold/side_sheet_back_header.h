#pragma once

#include <QWidget>

#include <functional>

class CommonInkWell;
class QLabel;

// The header of a side sheet: a round back chevron, the title, an optional
// count badge, and a rule under them.
class SideSheetBackHeader : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `badge`. Without `onBack` the chevron pops the route.
    explicit SideSheetBackHeader(const QString& title = QString(),
                                 std::function<void()> onBack = {}, QWidget* badge = nullptr,
                                 QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    CommonInkWell* backButton() const { return back_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QWidget* badge() const { return badge_; }

    static constexpr qreal kRuleThickness = 1.5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();
    void goBack();

    QString title_;
    std::function<void()> onBack_;
    CommonInkWell* back_;
    QLabel* titleLabel_;
    QWidget* badge_;
};
