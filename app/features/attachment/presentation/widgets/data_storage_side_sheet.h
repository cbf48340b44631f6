#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonCheckBox;
class ProviderContainer;
class SideSheetBackHeader;

// The auto-download choices: photos, videos and audio files under "Media
// Auto-Download", documents and files under "Files Auto-Download". A refused
// save springs the box back and shows the reason once.
class DataStoragePage : public QWidget {
    Q_OBJECT
public:
    explicit DataStoragePage(ProviderContainer& container, QWidget* parent = nullptr);

    enum class Row { photos, videos, audio, documentsAndFiles };
    CommonCheckBox* checkBox(Row row) const;
    // The icon asset each row shows.
    QString rowIcon(Row row) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void retranslate();

    ProviderContainer& container_;
    std::optional<QString> shownError_;
    QList<CommonCheckBox*> boxes_;
    QList<QWidget*> labels_;
    QList<QWidget*> headers_;
};

// The right-hand sheet holding DataStoragePage under its back header.
class DataStorageSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit DataStorageSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    SideSheetBackHeader* header() const { return header_; }
    DataStoragePage* page() const { return page_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    SideSheetBackHeader* header_;
    DataStoragePage* page_;
};

// Opens the sheet: 30 % of the window on desktop sizes, the full width elsewhere.
QCoro::Task<void> showDataStorageSideSheet(QWidget* context, ProviderContainer& container);
