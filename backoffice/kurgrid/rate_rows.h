#pragma once
// The exchange rates typed by hand into kur, beside the rows the rates tool stores.
#include "app/db/table_editor.h"

#include <memory>

namespace molvet {

class Db;

// Every row of kur by day, key auto_no: the day (no time), the currency code (trimmed, upper case:
// the bills and the exchange look codes up as "EUR"), the buying and the selling rate, each given and
// above 0 (refused naming the field otherwise). A row added
// here has no name. A second row of one day and currency is refused by the day-and-code index.
std::shared_ptr<TableEditor> rateEditor(Db &db);

} // namespace molvet
