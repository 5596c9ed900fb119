// The equipment manager's own record in the world save: uint16 n, then n cells {uint16 row 0-36,
// uint16 column 0-3, int32 value} of its 37 x 4 table, then eight int32, six uint8 and two int32.
#pragma once

#include <cstdint>
#include <vector>

class dvItemMgr;
struct table_cursor;

void item_record_save(std::vector<uint8_t>& out, const dvItemMgr& items);
// False, the manager unchanged, when the record is cut short or names a cell outside the table.
bool item_record_load(table_cursor& in, dvItemMgr& items);
