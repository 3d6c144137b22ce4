#pragma once

#include <QString>

namespace molvet {

class Db;

// Tables whose row number an earlier version kept as a plain number (every new row got 0) and which
// now number their rows themselves: such a table is made again with its rows, in the order they were
// listed (row number, then name), each numbered anew. A table already numbered is left as it is.
// Runs inside the schema creation's transaction, before the tables are checked.
void upgradeIdentityKeys(Db &db);
// An SQL expression of no values: the number of those tables that upgradeIdentityKeys() would make
// again (0 when there is nothing to do), for a check that reads it beside other values in one statement.
QString identityKeysToUpgrade(const Db &db);

} // namespace molvet
