#include "dev_world.h"

#include "fake_backend.h"

// The health check and channel authorisation are built into FakeBackend; the core area
// names the user that presence channels are signed for.
void seedCore(FakeBackend& backend) {
    backend.setPresenceUser(1, QJsonObject{{"id", 1}, {"name", "Dev User"}});
}
