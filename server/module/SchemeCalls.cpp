/*
 * Unpacks the client's scheme arrays into SchemeKey and QueryScheme values and passes them to the
 * company's scheme store. Before that, OwnKey refuses any key whose user is not the connected one.
 */
#include "server/module/SchemeCalls.h"

#include "server/module/Session.h"
#include "server/services/QuerySchemes.h"
#include "server/services/ServiceValues.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

// A scheme key of the connected user; ERequestRefused for anyone else's.
SchemeKey OwnKey(Session& session, const std::vector<platform::Variant>& values, size_t name, size_t user,
                 size_t program) {
    SchemeKey key{Utf8Of(values[name]), Utf8Of(values[user]), Utf8Of(values[program])};
    session.RequireUser(key.user);
    return key;
}

}  // namespace

std::string InsertConTable(Session& session, const platform::Variant& scheme) {
    const auto values = ArrayElements(scheme, 7, "the scheme");
    QueryScheme stored{OwnKey(session, values, 0, 1, 3), Utf8Of(values[2]), Utf8Of(values[4]),
                       values[5].AsInteger()};
    // values[6] is the replace flag; the save date, scheme text and page index go into QueryScheme
    // as given.
    return InsertScheme(session.Company(), stored, values[6].AsBoolean());
}

std::string DeleteConTable(Session& session, const platform::Variant& key) {
    const auto values = ArrayElements(key, 3, "the scheme's key");
    return DeleteScheme(session.Company(), OwnKey(session, values, 0, 1, 2));
}

std::string ChangeConName(Session& session, const platform::Variant& from, const platform::Variant& to) {
    const auto oldValues = ArrayElements(from, 3, "the scheme's key");
    const auto newValues = ArrayElements(to, 3, "the scheme's new key");
    // Both the old and the new key must belong to the connected user, so a rename cannot move a
    // scheme to another user.
    return RenameScheme(session.Company(), OwnKey(session, oldValues, 0, 1, 2),
                        OwnKey(session, newValues, 0, 1, 2));
}

}  // namespace server
