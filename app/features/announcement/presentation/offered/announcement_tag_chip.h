#pragma once

#include <QWidget>

// The read-only tag pill of announcement cards and details.
class AnnouncementTagChip : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementTagChip(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
};
