#pragma once
// CArchive: the binary record stream of design files, little-endian, no padding or tags.
// Every length or count read from outside is checked against the bytes left, so a truncated
// or corrupt file raises CArchiveException instead of crashing or allocating without bound.
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    // The format version of the file being read, which every versioned record asks before its
    // version-gated fields. The reader of the file's head sets it from what the head says; an
    // archive nobody told reads the first format (0).
    int GetFormatVersion() const { return m_formatVersion; }
    void SetFormatVersion(int version) { m_formatVersion = version; }
    CFile* GetFile() const { return m_file; }
    void Flush();
    void Close();

    // Raw bytes. Read returns how many bytes it could read; ReadExact throws at the end of file.
    UINT Read(void* buffer, UINT count);
    void ReadExact(void* buffer, size_t count);
    void Write(const void* buffer, UINT count);

    // Bytes that remain to be read.
    std::uint64_t BytesLeft() const;
    // Throws endOfFile unless `count` items of `itemSize` bytes each can still be read.
    void EnsureAvailable(std::uint64_t count, std::uint64_t itemSize = 1) const;
    // Goes back to the start of the underlying file (for readers that read a file twice).
    void SeekToBegin();

    // Strings: 1-, 3- or 7-byte length prefix, then the bytes. Loading also accepts UTF-16.
    void WriteCString(const CString& s);
    CString ReadCString();
    // A text line ending in "\n" (the "\r" before it is dropped); false at the end of file.
    bool ReadString(CString& line);
    void WriteString(const char* text);

    CArchive& operator<<(bool v);
    CArchive& operator<<(std::int8_t v);
    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(char v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int64_t v);
    CArchive& operator<<(std::uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& v) { WriteCString(v); return *this; }
    CArchive& operator<<(const char* v) { WriteCString(CString(v)); return *this; }
    CArchive& operator<<(const RECT& r);
    CArchive& operator<<(const POINT& p);
    CArchive& operator<<(const SIZE& s);

    CArchive& operator>>(bool& v);
    CArchive& operator>>(std::int8_t& v);
    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int64_t& v);
    CArchive& operator>>(std::uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& v) { v = ReadCString(); return *this; }
    CArchive& operator>>(RECT& r);
    CArchive& operator>>(POINT& p);
    CArchive& operator>>(SIZE& s);

private:
    void checkLoading() const;
    void checkStoring() const;
    template <class T> void put(T v);
    template <class T> T get();
    void fill(size_t need);

    CFile* m_file;
    bool m_loading;
    int m_formatVersion = 0;
    // Loading reads through a buffer; storing writes through one.
    std::vector<std::uint8_t> m_buf;
    size_t m_bufPos = 0;
    size_t m_bufLen = 0;
};
