#pragma once

#include "backoffice/raporlar/period_reports.h"

#include <QList>

namespace molvet::reports {

// The 28 reports of the report selector, left column then right column.
const QList<ReportOption> &raporlarOptions();

} // namespace molvet::reports
