/*
 * Interning walks down from the given node and hangs a new leaf on the first empty link it meets.
 * The tree is not rebalanced, so the order of insertion fixes its shape. Each node owns its own
 * copy of the text, and later insertions change links only, which keeps returned pointers stable.
 */
#include "core/string_pool.h"

#include <cstring>
#include <new>

#include "core/diagnostics.h"

pool_node* string_pool = nullptr;

namespace {

constexpr const char* pool_alloc_source = ".\\game_main";

}  // namespace

pool_node* pool_node_new(const char* text)
{
    auto* node = new (std::nothrow) pool_node{nullptr, nullptr, nullptr};
    if (!node)
        alloc_failed(pool_alloc_source, 72);
    const size_t size = std::strlen(text) + 1;
    node->text = new (std::nothrow) char[size];
    if (!node->text)
        alloc_failed(pool_alloc_source, 76);
    std::memcpy(node->text, text, size);
    return node;
}

const char* intern_string(pool_node* node, const char* text)
{
    if (!text)
        return nullptr;
    if (!string_pool) {
        string_pool = pool_node_new(text);
        return string_pool->text;
    }
    if (!node)
        node = string_pool;
    for (;;) {
        const int order = std::strcmp(node->text, text);
        if (order == 0)
            return node->text;
        // A reference to the link itself, so that assigning to it attaches the leaf. With "m" here
        // and "t" sought, order is negative and the walk goes to after.
        pool_node*& child = order < 0 ? node->after : node->before;
        if (!child) {
            child = pool_node_new(text);
            return child->text;
        }
        node = child;
    }
}

void string_pool_free(pool_node* node)
{
    // Compared before the walk, because the rotations below change node.
    if (node == string_pool)
        string_pool = nullptr;
    // Rotating each "before" child up keeps the walk iterative: a pool filled in sorted order is
    // one long chain, too deep for recursion.
    while (node) {
        if (pool_node* before = node->before) {
            node->before = before->after;
            before->after = node;
            node = before;
            continue;
        }
        // Read before the node that holds it is deleted.
        pool_node* after = node->after;
        delete[] node->text;
        delete node;
        node = after;
    }
}
