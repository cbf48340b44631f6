#pragma once

#include "chat_section_fixture.h"

#include "features/conversation/data/models/conversation_model.h"

#include <QJsonArray>
#include <QJsonObject>

// An archived conversation row as the server lists it; archived on 2026-03-0<day> by
// "Min" unless `day` is 0 (no archive time, no archiver).
QJsonObject archivedRow(const QString& id, const QString& name, int day = 1,
                        const QString& creatorId = QStringLiteral("u1"));
// GET /conversation/archived: the rows of one page and its paging figures.
QJsonObject archivedPage(const QJsonArray& rows, int currentPage, int lastPage);
// Rows "a<first>".."a<last>" named "Archived <n>".
QJsonArray archivedRange(int first, int last);

// The archive over the real conversation state, the fake backend on loopback and virtual
// time, in a window with a navigator.
class ArchiveTest : public ChatSectionTest {
protected:
    // Serves `pages` (page number -> reply) on GET /conversation/archived.
    void serveArchived(const QList<QJsonObject>& pages);
    // An archived conversation's messages: none, so its detail settles at once.
    void serveNoMessages();
    int archivedRequests() const { return requests(QStringLiteral("/conversation/archived")); }
    QStringList archivedIds();
    // Lets zero-delay calls after the frame run.
    static void afterFrames();
};
