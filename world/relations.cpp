#include "world/relations.h"

#include <new>

#include "core/diagnostics.h"
#include "objects/dynamic.h"

namespace {

relation_node* find_node(relation_node* list, const dynamic* other)
{
    for (relation_node* node = list; node != nullptr; node = node->next) {
        if (node->other == other)
            return node;
    }
    return nullptr;
}

relation_node* push_node(relation_node*& list, dynamic* other, bool hostile)
{
    relation_node* const node = new (std::nothrow) relation_node;
    if (node == nullptr)
        alloc_failed(".\\Alliance", __LINE__);
    node->next = list;
    node->other = other;
    node->hostile = hostile ? 1 : 0;
    list = node;
    return node;
}

}  // namespace

relation_node* alliance_link(dynamic* a, dynamic* b, bool hostile)
{
    if (a == nullptr || b == nullptr || (b->flags & DYN_FLAG_LIVE) == 0)
        return nullptr;
    if (find_node(b->relations, a) == nullptr)
        push_node(b->relations, a, hostile);
    if (relation_node* const known = find_node(a->relations, b)) {
        if (hostile)
            known->hostile = 1;
        return known;
    }
    return push_node(a->relations, b, hostile);
}

// TODO(stand-in): the region record carries no default race yet; every region answers race 0.
int8_t region_default_race(const region* where)
{
    (void)where;
    return 0;
}
