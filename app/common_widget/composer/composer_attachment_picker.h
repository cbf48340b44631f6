#pragma once

#include "features/attachment/domain/entities/file_source.h"

#include <QCoroTask>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The desktop attachment menu's answer.
enum class AttachmentMenuChoice { image, files };

// Lets the user choose what to attach to a text being written and hands every
// picked file, one at a time, to the caller. Desktop windows get a small menu
// at the attach button ("Image", "Files"); narrower ones a bottom sheet that
// also offers the camera. No limit on number, size or type of files.
class ComposerAttachmentPicker {
public:
    // Started for each picked file and not awaited, so several uploads run at
    // once. `fileSize` is absent when nothing reported one. The picker drops its
    // copy of the callback while uploads run: a callback starts a coroutine that
    // takes what it needs by value rather than being a capturing coroutine lambda.
    using OnAddAttachment = std::function<QCoro::Task<void>(
        QString filePath, QString fileName, std::optional<qint64> fileSize, FileSource source)>;

    // Where the desktop menu goes, in the overlay's coordinates: its left and top
    // edges and the right and bottom insets from the overlay's edges.
    struct MenuPosition {
        qreal left = 0;
        qreal top = 0;
        qreal right = 0;
        qreal bottom = 0;
        bool operator==(const MenuPosition&) const = default;
    };

    static constexpr const char* logName = "ComposerAttachmentPicker";
    static constexpr qreal kMenuMinWidth = 150;
    static constexpr qreal kOpenAboveOffset = 120;

    // Clears the focus, then shows the desktop menu or the mobile sheet and runs
    // the chosen pick. Completes once the menu or sheet has closed; the picks go
    // on after that. `anchor` is the composer's attach button.
    static QCoro::Task<void> show(QWidget* anchor, QWidget* context, OnAddAttachment onAdd);

    // The choice, or nothing when dismissed or when both kinds are disallowed
    // (then no menu shows). Asking again while the menu is open closes it.
    static QCoro::Task<std::optional<AttachmentMenuChoice>>
    showDesktopMenu(QWidget* anchor, QWidget* context, bool allowFiles = true,
                    bool allowImages = true);

    // The picks; each hands nothing over once `context` is gone.
    static QCoro::Task<void> pickGalleryImages(QWidget* context, OnAddAttachment onAdd);
    static QCoro::Task<void> pickFiles(QWidget* context, OnAddAttachment onAdd);
    static QCoro::Task<void> pickCameraPhoto(QWidget* context, OnAddAttachment onAdd);

    // The mobile sheet's content inside `sheet`: a cross and the three options;
    // an option pops the sheet with its choice.
    static QWidget* buildMobileSheet(QWidget* sheet);

    // Below the anchor when its centre lies in the overlay's upper half, else
    // opening upwards. Without a laid-out anchor or overlay: the fixed fallback
    // near the bottom right of the screen.
    static MenuPosition menuPosition(std::optional<QRectF> anchor, std::optional<QSizeF> overlay,
                                     QSizeF screen);
};
