#include "bill_formats.h"

#include "bills/bill_blocks.h"
#include "bills/bill_texts.h"

namespace molvet::bills {

namespace {

const BillFormatInfo Formats[] = {
    {1, spool::BillFormat1, false, {}, false, false}, {2, spool::BillFormat2, true, SheetPrintError, false, false},
    {3, spool::BillOther, false, {}, false, false},   {4, spool::BillFormat4, true, SheetError, false, false},
    {5, spool::BillOther, false, {}, false, false},   {6, spool::BillOther, false, {}, false, false},
    {7, spool::BillOther, false, {}, true, false},    {8, spool::BillOther, false, {}, false, false},
    {9, spool::BillFormat9, false, {}, false, true},
};

} // namespace

const BillFormatInfo *billFormat(int number) {
    if (number < 1 || number > 9)
        return nullptr;
    return &Formats[number - 1];
}

LineBuffer composeBill(int, const BillData &, bool) {
    return {};
}

} // namespace molvet::bills
