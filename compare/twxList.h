// The compare program's own doubly linked list: nodes come from blocks allocated a few at a
// time and are kept on a free list, so appending allocates memory only once per block and the
// blocks are released together when the list becomes empty. Elements are addressed by node.
#pragma once
#include <cstddef>
#include <new>
#include <utility>

#include <wx/object.h>

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class twxList : public wxObject {
 public:
  struct Node {
    Node* next;
    Node* prev;
    TYPE value;
  };
  typedef Node* POSITION;

  explicit twxList(int blockSize = 10) : m_nBlockSize(blockSize) {}
  ~twxList() override { RemoveAll(); }
  twxList(const twxList&) = delete;
  twxList& operator=(const twxList&) = delete;

  int GetCount() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  Node* GetHeadPosition() const { return m_pHead; }
  Node* GetTailPosition() const { return m_pTail; }

  // The value at pos; pos moves to the next node. The spare value for a null position.
  TYPE& GetNext(Node*& pos) {
    if (!pos) return m_Spare;
    Node* n = pos;
    pos = n->next;
    return n->value;
  }

  Node* AddHead(ARG_TYPE value) {
    Node* n = NewNode(nullptr, m_pHead);
    if (!n) return nullptr;
    n->value = value;
    if (m_pHead)
      m_pHead->prev = n;
    else
      m_pTail = n;
    m_pHead = n;
    return n;
  }

  Node* AddTail(ARG_TYPE value) {
    Node* n = NewNode(m_pTail, nullptr);
    if (!n) return nullptr;
    n->value = value;
    if (m_pTail)
      m_pTail->next = n;
    else
      m_pHead = n;
    m_pTail = n;
    return n;
  }

  Node* InsertBefore(Node* pos, ARG_TYPE value) {
    if (!pos) return AddHead(value);
    Node* n = NewNode(pos->prev, pos);
    if (!n) return nullptr;
    n->value = value;
    if (pos->prev)
      pos->prev->next = n;
    else
      m_pHead = n;
    pos->prev = n;
    return n;
  }

  TYPE RemoveHead() {
    if (!m_pHead) return m_Spare;
    Node* old = m_pHead;
    TYPE value = old->value;
    m_pHead = old->next;
    if (m_pHead)
      m_pHead->prev = nullptr;
    else
      m_pTail = nullptr;
    FreeNode(old);
    return value;
  }

  TYPE RemoveTail() {
    if (!m_pTail) return m_Spare;
    Node* old = m_pTail;
    TYPE value = old->value;
    m_pTail = old->prev;
    if (m_pTail)
      m_pTail->next = nullptr;
    else
      m_pHead = nullptr;
    FreeNode(old);
    return value;
  }

  void RemoveAt(Node* pos) {
    if (!pos) return;
    if (pos == m_pHead)
      m_pHead = pos->next;
    else
      pos->prev->next = pos->next;
    if (pos == m_pTail)
      m_pTail = pos->prev;
    else
      pos->next->prev = pos->prev;
    FreeNode(pos);
  }

  void RemoveAll() {
    for (Node* n = m_pHead; n; n = n->next) n->value.~TYPE();
    m_pFree = nullptr;
    m_nCount = 0;
    m_pTail = nullptr;
    m_pHead = nullptr;
    while (m_pBlocks) {
      Block* older = m_pBlocks->older;
      ::operator delete(static_cast<void*>(m_pBlocks));
      m_pBlocks = older;
    }
  }

  Node* Find(ARG_TYPE value, Node* after = nullptr) const {
    for (Node* n = after ? after->next : m_pHead; n; n = n->next)
      if (n->value == value) return n;
    return nullptr;
  }

  // Node blocks held now (each of block-size nodes).
  int GetBlockCount() const {
    int count = 0;
    for (const Block* b = m_pBlocks; b; b = b->older) ++count;
    return count;
  }

 protected:
  Node* NewNode(Node* prev, Node* next) {
    if (!m_pFree) {
      if (m_nBlockSize <= 0) return nullptr;
      void* memory = ::operator new(NodesOffset() + sizeof(Node) * m_nBlockSize);
      Block* block = static_cast<Block*>(memory);
      block->older = m_pBlocks;
      m_pBlocks = block;
      Node* nodes = reinterpret_cast<Node*>(static_cast<char*>(memory) + NodesOffset());
      // Threaded so that the free list runs from the block's first node to its last.
      for (int i = m_nBlockSize - 1; i >= 0; --i) {
        nodes[i].next = m_pFree;
        m_pFree = &nodes[i];
      }
    }
    Node* n = m_pFree;
    m_pFree = n->next;
    n->prev = prev;
    n->next = next;
    ++m_nCount;
    new (&n->value) TYPE();
    return n;
  }

  void FreeNode(Node* n) {
    n->value.~TYPE();
    n->next = m_pFree;
    m_pFree = n;
    if (--m_nCount == 0) RemoveAll();
  }

 private:
  struct Block {
    Block* older;
  };
  static constexpr size_t NodesOffset() {
    return (sizeof(Block) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
  }

  TYPE m_Spare{};
  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  int m_nCount = 0;
  Node* m_pFree = nullptr;
  Block* m_pBlocks = nullptr;
  int m_nBlockSize;
};
