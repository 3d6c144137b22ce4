#include "order_entry.h"
