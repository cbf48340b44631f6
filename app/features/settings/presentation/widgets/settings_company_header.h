#pragma once

#include <QWidget>

class ProviderContainer;
class QLabel;

// The current company's logo picker and name (two lines at most) on a band: the desktop hub's
// header ("-" without a company) or the mobile hub's first card (no text then).
class SettingsCompanyHeader : public QWidget {
    Q_OBJECT
public:
    enum class Look { desktopBand, mobileCard };

    SettingsCompanyHeader(ProviderContainer& container, Look look, QWidget* parent = nullptr);

    QString shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    Look look_;
    QLabel* name_;
};
