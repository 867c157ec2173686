#pragma once
// The common shape of the graph's decoration lists (CDPointLst, CLineaLst, CRectanguloLst,
// CSombRectLst): elements in index order, index 0 the oldest, drawn in that order. Appending may
// move the elements, so a pointer obtained before an append is not valid after it.
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <vector>

template <class T>
class DecorationList : public CObject {
public:
    int getCount() const { return static_cast<int>(m_items.size()); }
    void ResetContent() { m_items.clear(); }

    // Record: count, then each element's record in index order. A count of 0 or below loads
    // no element.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << getCount();
            for (T& item : m_items) item.Serialize(ar);
            return;
        }
        int count = 0;
        ar >> count;
        m_items.clear();
        if (count <= 0) return;
        // A count the rest of the archive cannot hold is a corrupt file: no allocation for it.
        ar.EnsureAvailable(static_cast<unsigned>(count), T::kRecordBytes);
        m_items.resize(static_cast<size_t>(count));
        for (T& item : m_items) item.Serialize(ar);
    }

    std::vector<T> m_items;

protected:
    DecorationList() = default;
    T* at(int i) { return i >= 0 && i < getCount() ? &m_items[static_cast<size_t>(i)] : nullptr; }
    const T* at(int i) const { return i >= 0 && i < getCount() ? &m_items[static_cast<size_t>(i)] : nullptr; }
    void append(T item) { m_items.push_back(std::move(item)); }
};
