#pragma once

#include <QJsonArray>

class FakeBackend;

// The seeded world: each area registers its routes and data in its own seed_<area>.cpp.
void seedWorld(FakeBackend& backend);

void seedAi(FakeBackend& backend);
void seedAiApi(FakeBackend& backend);
void seedArchive(FakeBackend& backend);
void seedAuth(FakeBackend& backend);
void seedCompany(FakeBackend& backend);
void seedConversation(FakeBackend& backend);
void seedCore(FakeBackend& backend);
void seedHeaders(FakeBackend& backend);
void seedMeetingMinute(FakeBackend& backend);
void seedMeetingMinuteTemplates(FakeBackend& backend);
// The summary templates the dev backend lists, as the server sends them (all of them,
// inactive ones included).
QJsonArray devMeetingMinuteTemplateRows();
void seedMember(FakeBackend& backend);
void seedOrganization(FakeBackend& backend);
void seedProfileCard(FakeBackend& backend);
void seedRole(FakeBackend& backend);
void seedReport(FakeBackend& backend);
void seedSocket(FakeBackend& backend);
void seedStorage(FakeBackend& backend);
void seedTemplate(FakeBackend& backend);
void seedUpdate(FakeBackend& backend);
