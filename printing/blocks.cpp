/*
 * Builds the opening lines of a ticket and appends finished lines to a LineBuffer. The text
 * functions only return strings, so the block that calls them decides where a line goes.
 */
#include "blocks.h"

namespace molvet::printing {

void addLines(LineBuffer &buffer, const QStringList &lines) {
    for (const QString &line : lines)
        buffer << line;
}

QStringList blankLines(int count) {
    QStringList out;
    // A count of zero or less gives an empty list, so nothing is appended.
    for (int i = 0; i < count; ++i)
        out << QString();
    return out;
}

QString dateText(const QDateTime &at) {
    return at.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeText(const QDateTime &at) {
    return at.time().toString(QStringLiteral("HH:mm:ss"));
}

QString tableLine(const TicketHead &head) {
    return escpos::printMode(0x1A) + QStringLiteral("Masa: ") + fold(head.hall) + QLatin1Char('-') + head.table +
           QStringLiteral(" / ") + timeText(head.at);
}

QString dateWaiterLine(const TicketHead &head) {
    return dateText(head.at) + QStringLiteral(" / ") + fold(head.waiter);
}

QString openingRule(int width) {
    return escpos::printMode(0x1A) + rule(width);
}

} // namespace molvet::printing
