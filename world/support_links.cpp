/*
 * Keeps track of what rests on what, in three places that have to agree: the carrier's list of
 * attached nodes, the rider's support pointer and the order of the region's object list, where a
 * rider is moved behind its support. add_attached and remove_attached change the carrier's side
 * only, so their callers set or clear support; the take-over methods change all three for one
 * rider or a whole list.
 */
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/attachments.h"

namespace {

// The link that points at the object's node in the carrier's list, or null.
attach_node** support_link_of(dynamic& carrier, const dynamic* object)
{
    // Returning the link instead of the node lets the caller unlink the first node like any other.
    for (attach_node** link = &carrier.attached; *link != nullptr; link = &(*link)->next) {
        if ((*link)->object == object)
            return link;
    }
    return nullptr;
}

attach_node* support_last_node(attach_node* node)
{
    while (node != nullptr && node->next != nullptr)
        node = node->next;
    return node;
}

bool support_is_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

}  // namespace

attach_node* dynamic::add_attached(dynamic* object)
{
    attach_node* node = nullptr;
    // One node per object: its own is reused, then an emptied one, and failing both a new one goes
    // in at the front.
    if (attach_node** const link = support_link_of(*this, object))
        node = *link;
    else if (attach_node** const free_link = support_link_of(*this, nullptr))
        node = *free_link;
    if (node == nullptr) {
        node = new attach_node;
        node->next = attached;
        attached = node;
        if (attached_tail == nullptr)
            attached_tail = node;
    }
    node->object = object;
    vec3d offset;
    // Stored in the carrier's own axes, so the carrier's turning does not change it.
    frame3d_unrotate(node->offset, orient, vec3d_sub(offset, object->pos, pos));
    return node;
}

void dynamic::remove_attached(dynamic* object)
{
    attach_node** const link = support_link_of(*this, object);
    if (link == nullptr)
        return;
    attach_node* const node = *link;
    *link = node->next;
    delete node;
    attached_tail = support_last_node(attached);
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

void dynamic::leave_support()
{
    // A support that is no longer live is not touched; only the pointer to it is dropped.
    if (support_is_live(support))
        support->remove_attached(this);
    support = nullptr;
}

// Moves the object only when its support comes later in the list: A, this, B, support, C becomes
// A, B, support, this, C.
void dynamic::order_after_support()
{
    if (support == nullptr || region == nullptr)
        return;
    const dynamic* ahead = next;
    while (ahead != nullptr && ahead != support)
        ahead = ahead->next;
    if (ahead == nullptr)
        return;
    dynamic** link = &region->objects;
    while (*link != nullptr && *link != this)
        link = &(*link)->next;
    if (*link == nullptr)
        return;
    *link = next;
    next = support->next;
    support->next = this;
}

void dynamic::take_over_support(dynamic* other)
{
    if (other->support == nullptr)
        return;
    // The node changes hands but keeps the offset measured for the other object.
    if (attach_node** const link = support_link_of(*other->support, other))
        (*link)->object = this;
    support = other->support;
    other->support = nullptr;
    order_after_support();
}

void dynamic::take_attached(dynamic* other)
{
    attach_node* const last = support_last_node(other->attached);
    if (last != nullptr) {
        last->next = attached;
        if (attached == nullptr)
            attached_tail = last;
        attached = other->attached;
    }
    other->attached = nullptr;
    other->attached_tail = nullptr;
    for (attach_node* node = attached; node != nullptr; node = node->next) {
        if (node->object != nullptr)
            node->object->support = this;
    }
    for (attach_node* node = attached; node != nullptr; node = node->next) {
        if (node->object != nullptr)
            node->object->order_after_support();
    }
}
