#pragma once

class FakeBackend;
class QString;

// The notification world: a store per user and company, its REST routes, the loopback
// control POST "/debug/notifications", and the events on the user's channel.
void seedNotifications(FakeBackend& backend);

// A message of `senderId` arrived in a conversation: the account users it concerns get a
// notification (a direct chat's other member, and whoever its text mentions).
void notifyMessagePosted(FakeBackend& backend, const QString& slug, const QString& messageId);
