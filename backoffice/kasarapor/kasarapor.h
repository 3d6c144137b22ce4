#pragma once

#include "backoffice/raporlar/period_reports.h"

#include <QList>

namespace molvet::reports {

// The five reports of the cash reports window.
const QList<ReportOption> &kasaraporOptions();

} // namespace molvet::reports
