/*
 * Keeps the tree and flock kinds in singly linked lists and hangs zeroed sets on the climate
 * bands. Adding copies the arguments into a new entry at the tail, while a lookup returns a
 * pointer into the list, which dies when the list is freed. The tree list also has a count, which
 * caps it at 20 and which the trim cuts back to whole groups of four.
 */
#include "terrain/pte_vegetation_lists.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "terrain/pte_definitions.h"

pte_tree_list_entry* tree_list = nullptr;
int tree_list_count = 0;
pte_flock_list_entry* flock_list = nullptr;

namespace {

template <typename Entry>
Entry* vegetation_find(Entry* list, const char* text)
{
    for (Entry* entry = list; entry != nullptr; entry = entry->next) {
        // Matching is case-sensitive and list order decides: with "Oak2" ahead of "Oak", a search
        // for "Oak" gives "Oak2".
        if (std::strstr(entry->name, text) != nullptr)
            return entry;
    }
    return list;
}

// Walks the links rather than the entries, so an empty list needs no special case. The index is
// the number of entries passed, and the new entry's next must already be null, as it becomes the
// tail.
template <typename Entry>
void vegetation_append(Entry*& list, Entry* entry)
{
    Entry** link = &list;
    int index = 0;
    for (; *link != nullptr; link = &(*link)->next)
        ++index;
    entry->index = index;
    *link = entry;
}

template <typename Set>
Set* vegetation_append_set(Set*& list)
{
    Set** link = &list;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = new Set{};
    return *link;
}

template <typename Entry>
void vegetation_free(Entry*& list)
{
    // The head moves on before the old entry is deleted, so the caller's pointer ends up null.
    while (list != nullptr)
        delete std::exchange(list, list->next);
}

template <std::size_t N>
void vegetation_copy(char (&field)[N], const char* text)
{
    // strncpy adds no terminator to a text that fills its limit (31 characters for a 32-byte
    // field), hence the explicit one.
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

}  // namespace

bool pte2AddTreeListEntry(const char* name, const char* second, int atlas_index, float size)
{
    if (tree_list_count >= pte_max_tree_list)
        return false;
    auto* const entry = new pte_tree_list_entry{};
    vegetation_copy(entry->name, name);
    vegetation_copy(entry->second, second);
    entry->atlas_index = atlas_index;
    entry->size = size;
    vegetation_append(tree_list, entry);
    ++tree_list_count;
    return true;
}

int pte_trim_tree_list()
{
    // With 18 entries, 2 are dropped and link stops at the next field of the 16th; freeing from
    // there nulls that field, so the kept list stays terminated.
    const int dropped = tree_list_count % pte_tree_group;
    const int kept = tree_list_count - dropped;
    pte_tree_list_entry** link = &tree_list;
    for (int i = 0; i < kept; ++i)
        link = &(*link)->next;
    vegetation_free(*link);
    tree_list_count = kept;
    return dropped;
}

pte_tree_list_entry* pte2FindTreeListEntry(const char* text)
{
    return vegetation_find(tree_list, text);
}

pte_tree_set* pte2AddTreeSet(pte_climate_band& band)
{
    return vegetation_append_set(band.tree_sets);
}

void pte2FreeTreeList()
{
    vegetation_free(tree_list);
    tree_list_count = 0;
}

void pte2AddFlockListEntry(const char* name, const char* model_name, int kind, float lowest_speed,
    float highest_speed, float turn_scale, int seventh, int member_count, int ninth, int half_range, int altitude)
{
    auto* const entry = new pte_flock_list_entry{};
    vegetation_copy(entry->name, name);
    vegetation_copy(entry->model_name, model_name);
    entry->kind = kind;
    entry->lowest_speed = lowest_speed;
    entry->highest_speed = highest_speed;
    entry->turn_scale = turn_scale;
    entry->seventh = seventh;
    entry->member_count = member_count;
    entry->ninth = ninth;
    entry->half_range = half_range;
    entry->altitude = altitude;
    vegetation_append(flock_list, entry);
}

pte_flock_list_entry* pte2FindFlockListEntry(const char* text)
{
    return vegetation_find(flock_list, text);
}

pte_flock_set* pte2AddFlockSet(pte_climate_band& band)
{
    return vegetation_append_set(band.flock_sets);
}

void pte_free_flock_list()
{
    vegetation_free(flock_list);
}
