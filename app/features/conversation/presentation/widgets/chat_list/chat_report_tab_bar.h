#pragma once

#include <QTabBar>

#include <array>

// The four icon tabs of the "Chat & Report" page, each with the unread total of its list
// in a pill ("99+" from 100; the collections tab never counts). Tab titles are their
// tooltips and accessible names.
class ChatReportTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kTabCount = 4;
    static constexpr QRgb brandColor = 0xFF1D2AA6;
    static constexpr QRgb pillBackground = 0xFFDFE2FF;

    explicit ChatReportTabBar(QWidget* parent = nullptr);

    void setCounts(int chat, int client, int report);
    void setTitles(const std::array<QString, kTabCount>& titles);
    void setLargeIcons(bool large);
    int countOf(int tab) const { return counts_.at(tab); }
    // The pill text of a tab; empty when it shows none.
    QString pillText(int tab) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;

private:
    std::array<int, kTabCount> counts_{};
    bool largeIcons_ = true;
};
