#pragma once

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// One page of the widget gallery: the controls of one family in their states.
struct GallerySection {
    QString id;    // file-safe, used for the rendered PNG's name
    QString title; // shown in the gallery's list
    std::function<QWidget*()> build;
};

// A bold line above a group of controls on a page.
QLabel* galleryCaption(const QString& text);

// Each area of the common controls lists its pages in a file of its own.
QList<GallerySection> baseGallerySections();
QList<GallerySection> buttonsGallerySections();
QList<GallerySection> fieldsGallerySections();
QList<GallerySection> overlaysGallerySections();
QList<GallerySection> tablesGallerySections();
QList<GallerySection> scaffoldGallerySections();
QList<GallerySection> decorGallerySections();
QList<GallerySection> composerGallerySections();
QList<GallerySection> emojiGallerySections();
QList<GallerySection> scheduleGallerySections();
QList<GallerySection> pendingListGallerySections();
QList<GallerySection> pickersGallerySections();
QList<GallerySection> mentionGallerySections();
QList<GallerySection> mentionPickerGallerySections();
QList<GallerySection> downloadsGallerySections();
QList<GallerySection> richTextGallerySections();
QList<GallerySection> uploadsGallerySections();
QList<GallerySection> colorPickerGallerySections();
QList<GallerySection> deltaContentGallerySections();
QList<GallerySection> bubbleContentGallerySections();
QList<GallerySection> chatActionsGallerySections();
QList<GallerySection> messageBubbleGallerySections();
QList<GallerySection> membersGallerySections();
QList<GallerySection> askBubbleGallerySections();
QList<GallerySection> callGallerySections();
QList<GallerySection> transferGallerySections();
QList<GallerySection> notesGallerySections();
