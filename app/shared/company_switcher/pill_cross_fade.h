#pragma once

#include <QWidget>

#include <array>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Two forms of one control on top of each other; switching cross-fades them over 250 ms
// (at once while navigator animations are off).
class PillCrossFade : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of both forms.
    PillCrossFade(QWidget* first, QWidget* second, int current, QWidget* parent = nullptr);

    void setCurrent(int index, bool animate);
    int current() const { return current_; }
    QWidget* form(int index) const { return forms_.at(index); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kDurationMs = 250;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void settle();

    std::array<QWidget*, 2> forms_;
    std::array<QGraphicsOpacityEffect*, 2> effects_;
    int current_;
    QVariantAnimation* animation_ = nullptr;
};
