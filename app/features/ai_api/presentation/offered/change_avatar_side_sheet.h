#pragma once

#include "features/ai_api/presentation/change_avatar_notifier.h"
#include "framework/state/async_value.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class ProviderContainer;
class QLabel;
class SideSheetBackHeader;

// Lets the user pick a predefined assistant avatar or upload an image, and hands the choice
// back; it saves nothing itself. Only the file picked in this sheet is read from the disk:
// any other path that is neither an asset nor an http address is drawn as an empty tile.
class ChangeAvatarSideSheet : public QWidget {
    Q_OBJECT
public:
    ChangeAvatarSideSheet(ProviderContainer& container, ChangeAvatarArgs args,
                          QWidget* parent = nullptr);

    using QWidget::show;
    // 30 % of the width on desktop sizes, the full width otherwise; nothing when closed
    // without a choice.
    static QCoro::Task<std::optional<ChangeAvatarResult>>
    show(QWidget* context, ProviderContainer& container, std::optional<QString> currentId,
         std::optional<QString> currentPath, std::optional<BotProfileType> profileType);

    // The visual of `path` filling a circle of `size`; null when the path may not be drawn.
    // `pickedLocalPath`: the one local file this sheet may open.
    static QWidget* buildAvatarVisual(ProviderContainer& container, const QString& path, int size,
                                      const std::optional<QString>& pickedLocalPath);

    const ChangeAvatarArgs& args() const { return args_; }
    QWidget* customTile() const { return customTile_; }
    QList<QWidget*> avatarTiles() const;
    CommonButton* updateButton() const { return update_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onState(const ChangeAvatarState& previous, const ChangeAvatarState& state);
    void rebuildCustomTile();
    void rebuildAvatars();
    void onUpdate();
    ChangeAvatarNotifier& notifier() const;

    ProviderContainer& container_;
    ChangeAvatarArgs args_;
    ChangeAvatarState state_;
    AsyncValue<QList<AiAvatar>> avatars_;
    SideSheetBackHeader* header_ = nullptr;
    QWidget* customTile_ = nullptr;
    QWidget* customHost_ = nullptr;
    QWidget* grid_ = nullptr;
    CommonButton* update_ = nullptr;
};
