// A doubly linked list whose nodes come from blocks of ten, threaded onto a free list;
// removing a node returns it to the free list, and removing the last element releases every
// block.
#pragma once
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include <wx/object.h>

template <class T>
struct qmListNode {
  qmListNode* next;
  qmListNode* prev;
  T data;
};

template <class T, class ARG>
class qmList : public wxObject {
 public:
  typedef qmListNode<T> Node;
  static const int kBlockSize = 10;

  qmList() = default;
  qmList(const qmList&) = delete;
  qmList& operator=(const qmList&) = delete;
  ~qmList() override { RemoveAll(); }

  int GetCount() const { return count; }
  bool IsEmpty() const { return count == 0; }
  Node* GetHead() const { return head; }
  Node* GetTail() const { return tail; }

  // Appends a copy of the element; returns its node.
  Node* AddTail(ARG element) {
    Node* node = NewNode();
    new (&node->data) T(element);
    node->next = nullptr;
    node->prev = tail;
    if (tail) tail->next = node; else head = node;
    tail = node;
    ++count;
    return node;
  }

  // Unlinks and destroys one node of this list.
  void RemoveAt(Node* node) {
    if (!node) return;
    if (node->prev) node->prev->next = node->next; else head = node->next;
    if (node->next) node->next->prev = node->prev; else tail = node->prev;
    node->data.~T();
    node->next = freeList;
    freeList = node;
    if (--count == 0) ReleaseBlocks();
  }

  void RemoveAll() {
    for (Node* node = head; node; node = node->next) node->data.~T();
    head = tail = nullptr;
    count = 0;
    ReleaseBlocks();
  }

  // The first node whose element equals `element`, or null.
  Node* Find(ARG element) const {
    for (Node* node = head; node; node = node->next)
      if (node->data == element) return node;
    return nullptr;
  }

 private:
  Node* NewNode() {
    if (!freeList) {
      // Raw storage: elements are constructed when a node is taken.
      Node* block = static_cast<Node*>(::operator new(sizeof(Node) * kBlockSize));
      blocks.push_back(block);
      for (int i = kBlockSize - 1; i >= 0; --i) {
        block[i].next = freeList;
        freeList = &block[i];
      }
    }
    Node* node = freeList;
    freeList = node->next;
    return node;
  }

  void ReleaseBlocks() {
    for (Node* block : blocks) ::operator delete(block);
    blocks.clear();
    freeList = nullptr;
  }

  Node* head = nullptr;
  Node* tail = nullptr;
  int count = 0;
  Node* freeList = nullptr;
  std::vector<Node*> blocks;
};
