// Whole-file copies of the terrain's binary maps (relief maps, detail maps, crater maps).
#pragma once

#include <cstddef>
#include <cstdint>

enum class pte_copy_result { copied, missing, wrong_size };

// Copies the file into the destination when it holds exactly `size` bytes. A file of another size
// is refused with a logged line and the destination is left as it was.
pte_copy_result pte_copy_whole_file(const char* file_name, uint8_t* destination, std::size_t size);

// The same for a file the terrain cannot go on without: a missing file ends the program with
// "Cannot find file <name>" in a "PTE2 Error" box. True when copied.
bool pte_copy_required_file(const char* file_name, uint8_t* destination, std::size_t size);
