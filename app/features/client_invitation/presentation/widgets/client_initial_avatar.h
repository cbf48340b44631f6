#pragma once

#include <QString>
#include <QWidget>

// An 80-point circle with the first character of a name as a reader sees it.
class ClientInitialAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 80;

    explicit ClientInitialAvatar(const QString& name, QWidget* parent = nullptr);

    QString initial() const { return initial_; }
    // The first grapheme cluster, upper-cased: an emoji or a consonant with its stacked
    // marks stays whole. Empty for an empty name.
    static QString initialOf(const QString& name);

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initial_;
};
