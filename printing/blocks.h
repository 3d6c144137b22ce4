#pragma once

#include "app/printer.h"
#include "text.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace molvet::printing {

// The blocks a print-out is put together from, and the frame that puts them together. A format is
// data (its widths, titles, control lines) and the list of its blocks in print order; each block is
// a small function that appends its lines for the format and the print-out's data:
//
//     const Layout<TicketFormat, Ticket> Order{{...format data...}, {headBlock, titleBlock, itemsBlock, endBlock}};
//     LineBuffer lines = compose(Order, ticket);

template <class Format, class Data> using Block = void (*)(LineBuffer &, const Format &, const Data &);

template <class Format, class Data> struct Layout {
    Format format;
    QList<Block<Format, Data>> blocks;
};

template <class Format, class Data> LineBuffer compose(const Layout<Format, Data> &layout, const Data &data) {
    LineBuffer buffer;
    for (const Block<Format, Data> block : layout.blocks)
        block(buffer, layout.format, data);
    return buffer;
}

// Lines as they stand (control lines, empty lines, fixed texts), in order.
void addLines(LineBuffer &buffer, const QStringList &lines);
// count empty lines.
QStringList blankLines(int count);

// ---------------------------------------------------------------------------------------------
// The head of a ticket: where, when and by whom. Name texts (hall, waiter) are folded by the
// composers that print them as names; the table and the time go in as they are.
struct TicketHead {
    QString hall;
    QString table;
    QDateTime at;
    QString waiter;
};

// The date and the time of day as the print-outs show them ("dd.MM.yyyy", "HH:mm:ss").
QString dateText(const QDateTime &at);
QString timeText(const QDateTime &at);

// ESC ! 1A, then "Masa: " + the hall folded + "-" + the table + " / " + the time: the first line of
// the kitchen tickets.
QString tableLine(const TicketHead &head);
// The date + " / " + the waiter folded.
QString dateWaiterLine(const TicketHead &head);
// ESC ! 1A, then a rule of width hyphens: the rule that opens a ticket's title.
QString openingRule(int width = RuleWidth);

// ---------------------------------------------------------------------------------------------
// The ends of the print-outs, as data: the control lines (and empty lines) after the last text.
namespace ends {

// ESC !, ESC, cut, page length: the kitchen and food tickets.
inline const QStringList Cut = {escpos::PrintModeBare, escpos::Esc, escpos::Cut, escpos::PageLength030203};
// Print modes 14 and 10, feed, ESC !, cut, page length: the cancellation ticket and the course call.
inline const QStringList FeedCut = {
    escpos::printMode(0x14), escpos::printMode(0x10), escpos::FeedBare, escpos::PrintModeBare, escpos::Cut,
    escpos::PageLength030203};

} // namespace ends

} // namespace molvet::printing
