// The doubly linked list with one built-in cursor that holds the ship's collections of pointers:
// the record's rooms and report lists, each room's exits, systems and occupants.
#pragma once

#include <cstdint>

// The untyped nodes and cursor; an owning list hands removed items to its deleter.
class linked_list_base {
public:
    using deleter = void (*)(void* item);

    linked_list_base(const linked_list_base&) = delete;
    linked_list_base& operator=(const linked_list_base&) = delete;

    // Empties the list; with the flag set, later removals leave the items alive.
    void init(bool does_not_own);
    void clear();
    uint16_t count() const { return count_; }
    void rewind() { cursor_ = head_; }
    bool atEnd() const { return cursor_ == nullptr; }

protected:
    explicit linked_list_base(deleter destroy) : destroy_(destroy) {}
    ~linked_list_base() { clear(); }

    void appendItem(void* item);
    void prependItem(void* item);
    void removeItem(const void* item);
    void removeCurrentItem();
    void* itemAt(int16_t index) const;
    void* currentItem() const { return cursor_->item; }
    void* nextItem();

private:
    struct node {
        void* item;
        node* next;
        node* previous;
    };

    node* newNode(void* item);
    // Unlinks and frees the node, deleting its item when the list owns it.
    void drop(node* unlinked);
    void unlink(node* n);

    node* head_ = nullptr;
    node* cursor_ = nullptr;
    uint16_t count_ = 0;
    uint8_t doesNotOwn_ = 0;
    deleter destroy_;
};

// A list of T pointers. An owning list (the default) deletes the items it removes or clears;
// rooms go through their virtual destructor.
template <class T>
class LINKED_LIST : public linked_list_base {
public:
    LINKED_LIST() : linked_list_base(&destroy) {}
    explicit LINKED_LIST(bool does_not_own) : linked_list_base(&destroy) { init(does_not_own); }

    // The new node becomes the cursor.
    void append(T* item) { appendItem(item); }
    // The cursor stays where it was, unless the list was empty.
    void prepend(T* item) { prependItem(item); }
    // The first node holding the item; nothing when it is not listed. Removing the node under the
    // cursor leaves the cursor at the end.
    void remove(const T* item) { removeItem(item); }
    // The cursor moves on to the following node.
    void removeCurrent() { removeCurrentItem(); }
    // The item `index` nodes from the head, null past the end; the cursor stays.
    T* at(int16_t index) const { return static_cast<T*>(itemAt(index)); }
    // Only valid while not atEnd.
    T* current() const { return static_cast<T*>(currentItem()); }
    // Moves the cursor on (to the head from the end) and returns its item, null at the end.
    T* next() { return static_cast<T*>(nextItem()); }

private:
    static void destroy(void* item) { delete static_cast<T*>(item); }
};
