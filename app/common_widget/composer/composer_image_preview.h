#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QHBoxLayout;

// One 70 x 70 attached picture under a dark veil: a spinner while it uploads,
// else a trash mark; a red border when the upload failed. A tap removes it.
class ComposerImageTile : public QAbstractButton {
    Q_OBJECT
public:
    ComposerImageTile(ProviderContainer& container, const UploadedFile& image,
                      QWidget* parent = nullptr);

    const UploadedFile& image() const { return image_; }
    bool showsProgress() const;
    bool showsFailure() const { return image_.uploadStatus == UploadStatus::failed; }

    static constexpr int kSide = 70;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    UploadedFile image_;
    QImage thumbnail_;
    QWidget* overlay_ = nullptr;
};

// The dashed tile after the pictures that adds more.
class ComposerAddTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit ComposerAddTile(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

// The strip of attached pictures in a composer: the tiles in the host's order,
// the add tile, and at the right end a button that removes them all.
class ComposerImagePreview : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString& id)> onRemove;
        std::function<void()> onRemoveAll;
        std::function<void()> onAdd;
    };

    ComposerImagePreview(ProviderContainer& container, Callbacks callbacks,
                         QWidget* parent = nullptr);

    void setImages(const QList<UploadedFile>& images);
    QList<ComposerImageTile*> tiles() const { return tiles_; }
    ComposerAddTile* addTile() const { return add_; }
    QWidget* removeAllButton() const { return removeAll_; }

    static constexpr int kHeight = 70;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    Callbacks callbacks_;
    QHBoxLayout* row_;
    QList<ComposerImageTile*> tiles_;
    ComposerAddTile* add_;
    QWidget* removeAll_;
};
