#pragma once

#include "report/report.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace molvet::report {

// What a template reads of each report dataset it names: the fields of its bands' columns (a
// "day+time" column reads both), group fields and master keys, and of the placeholders in its texts
// and captions. Datasets by their report names; fields in lower case, since field names are matched
// without regard to case. A dataset the template names only in [count(name)] has an empty set; one it
// never names has no entry.
QHash<QString, QSet<QString>> fieldsRead(const Template &t);

} // namespace molvet::report
