/*
 * Reads the whole of ItemMgr.ini into memory and parses it into the shared item_mgr_table, which
 * callers may use only after a true result.
 */
#include "tools/make_demo_data/item_kinds_source.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/fp_gear.h"

bool read_item_kinds(const DemoDataDirs& dirs)
{
    const std::filesystem::path path = dirs.source / "defs" / "ItemMgr.ini";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_demo_data: cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ItemMgrParser parser;
    parser.parse(text.c_str());
    // The parse call's outcome is judged by the table: still empty means failure.
    if (item_mgr_table.empty()) {
        std::fprintf(stderr, "make_demo_data: %s holds no WEAPON block\n", path.string().c_str());
        return false;
    }
    return true;
}
