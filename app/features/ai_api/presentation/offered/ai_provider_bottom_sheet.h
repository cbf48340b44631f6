#pragma once

#include "features/ai_api/domain/entities/ai_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class AiProviderKeyTile;
class CommonButton;
class CommonTextField;
class InkIconButton;
class ProviderContainer;
class QVBoxLayout;

// Lists every provider with its connection status; one tile at a time opens on a key field
// and "Test" (or "Update"). Saves the company's key, or the member's own when the company's
// key mode is exactly "individual". Closes itself after a successful save.
class AiProviderBottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char exampleKeyHint[] = "xy-demo-4Hq9ZtLw2Pn6Vr8Ks3Mb7Fd1Gc5Jx0Ye";

    explicit AiProviderBottomSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~AiProviderBottomSheet() override;

    using QWidget::show;
    // A modal bottom sheet that may take the full height.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    // The typed text of a provider's tile; empty until its tile is built.
    QString typedText(const QString& provider) const { return typed_.value(provider); }
    // Test access to the parts of one provider's tile (null when it has none).
    QWidget* tileHeader(const QString& provider) const;
    CommonTextField* keyField(const QString& provider) const;
    CommonButton* actionButton(const QString& provider) const;
    QWidget* statusIcon(const QString& provider) const;
    InkIconButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class AiProviderKeyTile;

    void rebuildTiles();
    void refreshTiles();
    void toggle(const QString& provider);
    QCoro::Task<void> submit(const QString& provider);
    AiProviderKeyTile* tile(const QString& provider) const;

    ProviderContainer& container_;
    InkIconButton* close_ = nullptr;
    QVBoxLayout* tilesLayout_ = nullptr;
    QList<AiProviderKeyTile*> tiles_;
    // One text per provider whose tile has been built, kept while the sheet is open.
    QHash<QString, QString> typed_;
    QList<AiProvider> providers_;
    std::optional<QString> expanded_;
    std::optional<QString> busy_;
    QString keyMode_;
    bool settled_ = false;
};
