#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// The box shared by the date and the time field: a value or a hint on the
// left, an icon on the right; with a value the icon is a red clear icon.
class PickerField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopHeight = 40;
    static constexpr int kMobileHeight = 50;
    static constexpr int kIconSize = 20;
    static constexpr int kPaddingX = 10;

    explicit PickerField(QWidget* parent = nullptr);

    void setHintText(const QString& hint);
    QString hintText() const { return hint_; }
    // Unset: 40 at desktop size, 50 otherwise.
    void setFieldHeight(std::optional<int> height);
    // Unset: the field takes the width it is given.
    void setFieldWidth(std::optional<int> width);

    // What the box shows now (value or hint).
    QString shownText() const;
    // Where the trailing icon sits.
    QRect iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual bool hasValue() const = 0;
    virtual QString valueText() const = 0;
    virtual QString idleIconPath() const = 0;
    virtual QColor idleIconColor() const = 0;
    virtual QColor borderColor() const = 0;
    // A tap on the clear icon; false lets it count as a tap on the field.
    virtual bool clearTapped() = 0;
    virtual void fieldTapped() = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int effectiveHeight() const;

    QString hint_;
    std::optional<int> height_;
    std::optional<int> width_;
    bool pressed_ = false;
};
