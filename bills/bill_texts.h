#pragma once

#include "platform/task_text.h"

namespace molvet::bills {

// The title of the bill print-outs' message boxes.
inline const QString BillCaption = QStringLiteral("D İ K K A T . . .");

// Kitchen lines of the table still wait to be sent: nothing is printed.
inline const TaskText WaitingToSend{QStringLiteral("Gönderilmeyi Bekleyen Sparişler Var  !"), {}, {}, BillCaption};
// The same refusal of the English bill (format 9).
inline const TaskText WaitingToSendEnglish{QStringLiteral("Waiting to send  !"), {}, {}, BillCaption};

// Shown after the page-break marker has reached a sheet printer; printing goes on once it is confirmed.
inline const TaskText NewSheet{
    QStringLiteral(" ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ "), {}, {}, {}, TaskIcon::Information};

// The error notices of the sheet write loop, shown at the eighth failed new-sheet notice.
inline const TaskText SheetPrintError{QStringLiteral("YAZDIRMA HATASI "), {}, {}, {}, TaskIcon::Error};
inline const TaskText SheetError{QStringLiteral("HATA OLUSTU"), {}, {}, {}, TaskIcon::Error};

} // namespace molvet::bills
