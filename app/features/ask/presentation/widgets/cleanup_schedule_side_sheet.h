#pragma once

#include "features/ask/presentation/providers/personal_chat_providers.h"

#include <QCoroTask>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonInkWell;
class QLabel;
class QPainter;

namespace ask {

// What a clean-up choice looks like and says: its icons, its menu label, the confirmation's
// message and the success toast (English only, as the server's wording), the sheet's texts.
struct CleanupOptionLook {
    static QString buttonIcon(CleanupOption option);
    // The menu entry's icon ("Clean Now" has its own trash).
    static QString entryIcon(CleanupOption option);
    static QString entryLabel(CleanupOption option);
    static QString confirmMessage(CleanupOption option);
    static QString successToast(CleanupOption option);
    // The retention of a schedule (7 or 30); none otherwise.
    static std::optional<int> retentionDays(CleanupOption option);
};

// The sheet that announces a clean-up choice before it runs: a back chevron (no choice), a
// banner with a dashed red border, what will happen, and "Confirm" (the choice).
class CleanupScheduleSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kSlideMs = 250;
    static constexpr QRgb kBarrier = 0x8A000000; // black at 54 %

    explicit CleanupScheduleSideSheet(CleanupOption option, QWidget* parent = nullptr);

    // Opens the sheet from the right; the option when confirmed, none when closed otherwise.
    // Only its own controls close it.
    static QCoro::Task<std::optional<CleanupOption>> show(QWidget* context, CleanupOption option);

    QString title() const;
    QString infoText() const;
    QString iconPath() const;
    // The banner's and the card's fill.
    static QColor cardFill(bool dark);
    CommonInkWell* backButton() const { return back_; }
    CommonButton* confirmButton() const { return confirm_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    CleanupOption option_;
    CommonInkWell* back_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* info_ = nullptr;
    CommonButton* confirm_ = nullptr;
};

} // namespace ask
