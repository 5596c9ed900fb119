#include "objects/dynamic.h"
#include "world/attachments.h"

// TODO(stand-in): attachments and contact heights are not built yet; only the support link is
// set.
void dynamic::land_on(dynamic* other, bool flag)
{
    (void)flag;
    support = other;
}

// TODO(stand-in): the carrier's attached entry is not moved over yet; only the link changes hands.
void dynamic::take_over_support(dynamic* other)
{
    support = other->support;
    other->support = nullptr;
}

void dynamic::take_attached(dynamic* other)
{
    attached = other->attached;
    attached_tail = other->attached_tail;
    other->attached = nullptr;
    other->attached_tail = nullptr;
    for (attach_node* node = attached; node != nullptr; node = node->next) {
        if (node->object != nullptr)
            node->object->support = this;
    }
}

void dynamic::leave_support()
{
    if (support == nullptr)
        return;
    attach_node* previous = nullptr;
    for (attach_node* node = support->attached; node != nullptr; previous = node, node = node->next) {
        if (node->object != this)
            continue;
        (previous != nullptr ? previous->next : support->attached) = node->next;
        if (support->attached_tail == node)
            support->attached_tail = previous;
        delete node;
        break;
    }
    support = nullptr;
}

void dynamic::release_attached()
{
    while (attached != nullptr) {
        attach_node* const node = attached;
        attached = node->next;
        if (node->object != nullptr)
            node->object->support = nullptr;
        delete node;
    }
    attached_tail = nullptr;
}
