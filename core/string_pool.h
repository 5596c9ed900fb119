// The pool of region-table texts: every text is stored once, so equal texts share one copy and
// can be compared by address. An unbalanced binary tree ordered by exact byte comparison.
#pragma once

struct pool_node {
    pool_node* after;   // texts that sort after this node's text
    pool_node* before;  // texts that sort before it
    char* text;
};

// Root of the pool; null while empty.
extern pool_node* string_pool;

// The pooled copy of `text`, searched from `node` (the root when null), added where missing.
// Null for a null text. Pooled texts stay valid until the pool is freed.
const char* intern_string(pool_node* node, const char* text);

// A new leaf holding a copy of the text.
pool_node* pool_node_new(const char* text);

// Frees a subtree; freeing the root also empties the pool.
void string_pool_free(pool_node* node);
