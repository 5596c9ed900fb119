/*
 * Keeps a chain of nodes and one cursor per list, and recycles removed nodes through a spare chain
 * that all lists share. Additions take their node from newNode and removals end in drop, which
 * also applies the ownership flag. The head's previous link stays null, which is how unlink
 * recognises it. A null cursor stands both for the end and for the place before the head.
 */
#include "ship/linked_list.h"

#include <new>

#include "core/diagnostics.h"

namespace {

// Freed nodes, chained through their next links, wait for the next list that needs one: persons
// change rooms every walking step, and a move must not go to the heap. Main thread only.
void* spare_nodes = nullptr;

}  // namespace

void linked_list_base::init(bool does_not_own)
{
    // Clearing first deletes or spares the old items under the old ownership flag.
    clear();
    doesNotOwn_ = does_not_own ? 1 : 0;
}

void linked_list_base::clear()
{
    while (head_ != nullptr)
        drop(head_);
    cursor_ = nullptr;
}

linked_list_base::node* linked_list_base::newNode(void* item)
{
    if (spare_nodes != nullptr) {
        node* const n = static_cast<node*>(spare_nodes);
        // The link must be read before the node is overwritten.
        spare_nodes = n->next;
        *n = node{item, nullptr, nullptr};
        return n;
    }
    node* const n = new (std::nothrow) node{item, nullptr, nullptr};
    if (n == nullptr)
        alloc_failed(".\\linked_list", __LINE__);
    return n;
}

void linked_list_base::appendItem(void* item)
{
    node* const n = newNode(item);
    if (head_ == nullptr) {
        head_ = n;
    } else {
        node* last = head_;
        while (last->next != nullptr)
            last = last->next;
        last->next = n;
        n->previous = last;
    }
    cursor_ = n;
    ++count_;
}

void linked_list_base::prependItem(void* item)
{
    if (head_ == nullptr) {
        appendItem(item);
        return;
    }
    node* const n = newNode(item);
    n->next = head_;
    head_->previous = n;
    head_ = n;
    ++count_;
}

void linked_list_base::unlink(node* n)
{
    if (n->previous != nullptr)
        n->previous->next = n->next;
    else
        head_ = n->next;
    if (n->next != nullptr)
        n->next->previous = n->previous;
}

void linked_list_base::drop(node* n)
{
    if (cursor_ == n)
        cursor_ = nullptr;
    // Unlinking comes before the deleter, so the chain is already whole while the item's
    // destructor runs.
    unlink(n);
    if (doesNotOwn_ == 0)
        destroy_(n->item);
    n->next = static_cast<node*>(spare_nodes);
    spare_nodes = n;
    --count_;
}

void linked_list_base::removeItem(const void* item)
{
    for (node* n = head_; n != nullptr; n = n->next) {
        if (n->item == item) {
            drop(n);
            // Going on would follow n->next, which now leads into the spare chain.
            return;
        }
    }
}

void linked_list_base::removeCurrentItem()
{
    if (cursor_ == nullptr)
        return;
    // drop clears the cursor and reuses the next link, so the successor is saved first. With A, B,
    // C and the cursor on B, the cursor ends on C; a call to nextItem would then step past C.
    node* const following = cursor_->next;
    drop(cursor_);
    cursor_ = following;
}

void* linked_list_base::itemAt(int16_t index) const
{
    if (index < 0)
        return nullptr;
    node* n = head_;
    for (int16_t i = 0; i < index && n != nullptr; ++i)
        n = n->next;
    return n != nullptr ? n->item : nullptr;
}

void* linked_list_base::nextItem()
{
    // Once the end has been returned, another call starts again at the head.
    cursor_ = cursor_ != nullptr ? cursor_->next : head_;
    return cursor_ != nullptr ? cursor_->item : nullptr;
}
