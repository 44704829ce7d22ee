#pragma once

#include <QString>

namespace norva {

// Who a running copy belongs to. On Linux the user is the uid and the session the display; on
// Windows the user is the account's SID and the session the Windows session id, so two users, or
// one user in two sessions, each get a copy of their own.
struct InstanceIdentity {
    QString applicationId;
    QString user;
    QString session;
};

// "<id>-<user>-<session>" with every character outside [A-Za-z0-9._-] replaced by "_"; a longer
// key than 200 characters (a Windows pipe name allows 256) ends in a digest of the whole.
QString instanceKey(const InstanceIdentity& identity);

// The Windows pipe the first copy listens on: "\\.\pipe\" and the key.
QString windowsPipeName(const InstanceIdentity& identity);

// Both ends of the hand-over belong to one account: a second copy gives its arguments (deep links
// with sign-in tokens) only to its own user's server, and the server listens only to that user.
// A peer owned by anyone else, or whose owner could not be read, is refused.
bool isSameUser(const QString& peerUser, const QString& currentUser);

}  // namespace norva
