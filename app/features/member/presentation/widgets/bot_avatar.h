#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class ProviderContainer;

// A bot's round picture: the cached avatar of its address, else a local file (a picked
// picture), else — or when the file cannot be shown — the bot glyph on the light accent.
class BotAvatar : public QWidget {
    Q_OBJECT
public:
    BotAvatar(ProviderContainer& container, std::optional<QString> avatar,
              std::optional<QString> localPath, int size, QWidget* parent = nullptr);

    // True while the bot glyph is drawn instead of a picture.
    bool showsGlyph() const;
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    QImage local_;
    bool cached_ = false;
};
