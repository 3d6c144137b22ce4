#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace molvet {

// The printer text channel. Every ticket, bill, receipt and report of the program is composed as
// text lines (printer control lines included) in a LineBuffer, saved to the print-out's spool file
// and written to a printer path from the settings, each line in Windows-1254 followed by CR LF.

// ---------------------------------------------------------------------------------------------
// Control texts (ESC/POS), written as lines like any other text. The channel ends every line with
// CR LF, so a command written without its parameter byte takes 0D as that byte.
namespace escpos {

// ESC ! with the line end as its parameter (end of tickets and receipts).
inline const QString PrintModeBare = QStringLiteral("\x1B\x21");
// ESC ! n: print mode. The values in use: 1A, 18, 14, 11, 10, 0E, 0C, 0B, 0A, 08. 0A here is the
// command's parameter, not a line end.
inline QString printMode(char16_t n) {
    return PrintModeBare + QChar(n);
}
// ESC alone (end of tickets and receipts).
inline const QString Esc = QStringLiteral("\x1B");
// ESC 1A (bill format 1).
inline const QString EscSub = QStringLiteral("\x1B\x1A");
// FS ! 1A, used inside a text line (the arrival-time line of bill format 1).
inline const QString FsPrintMode1A = QStringLiteral("\x1C\x21\x1A");
// ESC e with the line end as its parameter (end of tickets).
inline const QString FeedBare = QStringLiteral("\x1B\x65");
// ESC e 35 (official bills, invoice, official-bill footer).
inline const QString Feed35 = QStringLiteral("\x1B\x65\x35");
// ESC d 33 (bill format 3).
inline const QString FeedLines33 = QStringLiteral("\x1B\x64\x33");
// ESC i: cut.
inline const QString Cut = QStringLiteral("\x1B\x69");
// ESC C 03 02 03 (kitchen ticket, course call, format 1, food ticket).
inline const QString PageLength030203 = QStringLiteral("\x1B\x43\x03\x02\x03");
// ESC p: drawer pulses. 30 37 79 for bill format 1 and the split receipt; 30 64 and 31 64 for the
// food ticket.
inline const QString DrawerPulse = QStringLiteral("\x1B\x70\x30\x37\x79");
inline const QString DrawerPulse0 = QStringLiteral("\x1B\x70\x30\x64");
inline const QString DrawerPulse1 = QStringLiteral("\x1B\x70\x31\x64");

} // namespace escpos

// ---------------------------------------------------------------------------------------------
// Spool files: one fixed name per kind of print-out, in the current directory, overwritten by every
// print-out of that kind and left in place (each holds the last print-out of its kind).
namespace spool {

inline const QString KitchenTicket = QStringLiteral("siparis.txt");
inline const QString ReturnTicket = QStringLiteral("iade.txt");
inline const QString Ade = QStringLiteral("ade.txt");
inline const QString FoodTicket = QStringLiteral("abiyer.txt");
inline const QString CourseCall = QStringLiteral("marsla.txt");
inline const QString BillFormat1 = QStringLiteral("c350.txt");
inline const QString BillFormat9 = QStringLiteral("c3501.txt");
inline const QString BillFormat2 = QStringLiteral("vads.txt");
inline const QString BillFormat4 = QStringLiteral("epson.txt");
// Bill formats 3, 5, 6, 7 and 8.
inline const QString BillOther = QStringLiteral("moladisyon.txt");
inline const QString ClosingReceipt = QStringLiteral("cghsk.txt");
inline const QString OfficialBillFooter = QStringLiteral("ba.txt");
inline const QString OfficialBillIncremental = QStringLiteral("ma.txt");
// The full official bill, and the text invoice.
inline const QString OfficialBillFull = QStringLiteral("mayaz.txt");
inline const QString SplitReceipt = QStringLiteral("hesbol.txt");
// Closed-bill reprint and cancellation ticket.
inline const QString ClosedBill = QStringLiteral("rew.txt");
inline const QString CashierReport = QStringLiteral("genel.txt");

} // namespace spool

// ---------------------------------------------------------------------------------------------
// Helpers shared by the print-outs. The texts themselves (folding, rules, titles, columns) are laid
// out by the blocks of printing/.

// The page-break marker of the paged sheet print-outs; it reaches the printer as text.
inline const QString PageBreakMarker = QStringLiteral("0x030");

// The pause of the sheet printers after every line: 3e-6 of a day, 0.2592 s.
constexpr double SheetLinePauseDays = 3e-6;
// Blocks the calling thread until the monotonic clock (Clock::monotonicMs) has advanced by the
// duration, given as a fraction of a day and rounded up to whole milliseconds (3e-6 day: 260 ms).
// Unaffected by midnight and by changes of the wall clock.
void BusyWait(double days);

// x truncated toward zero, plus one when x minus that is at least 0.5: 2.5 -> 3, 2.49 -> 2,
// -2.5 -> -2, -2.7 -> -2 (negative values are only truncated). x must be finite.
qint64 RoundHalfUp(double x);

// ---------------------------------------------------------------------------------------------
// The channel.

// The lines of one print-out in print order. The printing window owns one and clears it before
// composing each print-out.
class LineBuffer {
public:
    void clear() { m_lines.clear(); }
    void add(const QString &line) { m_lines.append(line); }
    LineBuffer &operator<<(const QString &line) {
        add(line);
        return *this;
    }
    const QStringList &lines() const { return m_lines; }
    int count() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
};

// A text in the printers' code page, Windows-1254, as the channel writes it; every character the
// code page lacks becomes '?'.
QByteArray encodeForPrinter(const QString &text);

// The spool file could not be written (for instance a read-only current directory). Nothing has
// been sent to the printer; the window shows it in the standard error box.
class SpoolFileError : public std::runtime_error {
public:
    SpoolFileError(const QString &path, const QString &reason);
    const QString &path() const { return m_path; }
    const QString &message() const { return m_message; }

protected:
    struct Message {
        QString text;
    };
    SpoolFileError(const QString &path, Message message);

private:
    QString m_path;
    QString m_message;
};

// A printer path that names one of the program's own files: the database (and its journals), the
// connection file ayar.INI, the language file lang.ini or a spool file. It is refused before anything
// is written, spool file included, and, like a spool file that cannot be written, shown in the standard
// error box: the message names the path and the file it points at, so the setting that holds that path
// can be put right. Paths are compared after resolving links and relative parts.
class DestinationRefused : public SpoolFileError {
public:
    DestinationRefused(const QString &destination, const QString &ownFile);
};

// The program's own file that a printer path names (as DestinationRefused names it), empty when it names
// none: for the settings that hold printer paths, to refuse such a path where it is typed.
QString ownFileNamedBy(const QString &destination);

// Adds a file to those no printer path may name (the data module adds the database file). `what`
// names it in the refusal ("veritabanı").
void protectFromPrinting(const QString &path, const QString &what);

enum class PrintResult {
    Printed,
    // The destination could not be opened or written. Nothing (or, when it failed on the way, only
    // the lines before) reached it; the spool file holds the print-out. Nothing is shown and
    // nothing is left behind: most callers go on as if it had printed.
    DestinationFailed,
};

// A destination that takes no byte for PrinterStallMs (a printer out of paper, a pipe nobody reads)
// fails its print-out, and is then taken as stalled for StalledPrinterSkipMs (Clock::monotonicMs):
// the print-outs sent to it meanwhile are not tried (DestinationFailed at once, the spool file
// written), so an operation of several print-outs (a send, a bill, a close) waits one stall time in
// all, not one per print-out. A print-out it takes again after that time ends the skipping.
inline constexpr int PrinterStallMs = 5000;
inline constexpr int StalledPrinterSkipMs = 60000;

// The printers found stalled or skipped as stalled since the last call, each named once: the program
// tells them when the operation is over (stalledPrinterNotice).
QStringList takeStalledPrinters();
// "Yazıcı yanıt vermiyor, yazdırılamadı: <printer>, ..."
QString stalledPrinterNotice(const QStringList &destinations);

// Called after each line has been written to the destination, with its index and text.
using AfterLine = std::function<void(int index, const QString &line)>;

// The channel: saves the buffer to spoolName in spoolDir (the current directory when empty), each
// line followed by CR LF, then opens the destination (created or truncated; never blocks on a
// device or pipe that is not ready) and writes the same lines, each followed by CR LF. The port names
// of the other system's settings stand for its devices: "LPT1".."LPT9" and "PRN" for /dev/lp0..,
// "COM1".."COM9" for /dev/ttyS0.., "NUL" for /dev/null (an optional ':' after the name, any case);
// those are opened, never created. Every line
// reaches both exactly as composed: a 0A or 1A byte inside a line is only a byte of that line.
// afterLine runs after every written line; a destination that stops taking bytes stops the writing.
// A relative destination is taken from the process's current directory.
// Throws SpoolFileError when the spool file cannot be written; then the destination is not opened.
// Throws DestinationRefused, before anything is written, when the destination is one of the program's
// own files.
PrintResult printBuffer(const LineBuffer &buffer, const QString &spoolName, const QString &destination,
                        const AfterLine &afterLine = {}, const QString &spoolDir = {});

// The same for the sheet printers: BusyWait(SheetLinePauseDays) after every written line.
PrintResult printSheet(const LineBuffer &buffer, const QString &spoolName, const QString &destination,
                       const QString &spoolDir = {});

} // namespace molvet
