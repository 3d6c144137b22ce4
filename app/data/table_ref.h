#pragma once

#include <QString>

namespace molvet {

// A table of a hall: the key of its header row, its lines and its print queue.
struct TableRef {
    QString hall;
    QString table;

    bool operator==(const TableRef &) const = default;
};

} // namespace molvet
