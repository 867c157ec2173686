#pragma once
// Record round trips in memory: the bytes an object's Serialize writes, and loading an object
// back from bytes.
#include "platform/base/Archive.h"

#include <cstdint>
#include <vector>

namespace dv::testing {

using Bytes = std::vector<std::uint8_t>;

template <class T>
Bytes store(T& object)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return f.Data();
}

// Loads `object` from `bytes`; answers how many bytes were left unread.
template <class T>
std::uint64_t load(T& object, const Bytes& bytes)
{
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    object.Serialize(ar);
    return ar.BytesLeft();
}

// Loads `object` as a file of format `version` holds it; answers how many bytes were left unread.
template <class T>
std::uint64_t load(T& object, const Bytes& bytes, int version)
{
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    ar.SetFormatVersion(version);
    object.Serialize(ar);
    return ar.BytesLeft();
}

} // namespace dv::testing
