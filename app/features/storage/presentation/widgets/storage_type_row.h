#pragma once

#include "features/storage/domain/entities/storage_usage_point.h"

#include <QWidget>

class ElidedLabel;
class QLabel;

// One file type of a breakdown: an optional leading control (a check box on
// the module page), the type's tinted icon, its label and its size.
class StorageTypeRow : public QWidget {
    Q_OBJECT
public:
    explicit StorageTypeRow(StorageTypeUsage usage, QWidget* checkbox = nullptr,
                            QWidget* parent = nullptr);

    const StorageTypeUsage& usage() const { return usage_; }
    QWidget* checkbox() const { return checkbox_; }
    QString labelText() const;
    QString sizeText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    StorageTypeUsage usage_;
    QWidget* checkbox_;
    ElidedLabel* label_;
    QLabel* size_;
};
