/*
 * Declares one virtual interface for byte streams, so that code given a CFile reference can work
 * on disk or in memory. CFile owns a descriptor from Open until Close, Abort or destruction.
 * CMemFile overrides the transfer, position and length calls and uses neither the descriptor nor
 * the path of its base, so IsOpen() stays false and GetFilePath() stays empty for it.
 */
#pragma once
// CFile over a POSIX file, and CMemFile over a memory buffer. Paths may use "\" or "/".
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"

#include <cstdint>
#include <ctime>
#include <vector>

struct CFileStatus {
    std::time_t m_mtime = 0;
    std::uint64_t m_size = 0;
    bool m_isDirectory = false;
    CString m_szFullName;
};

class CFile {
public:
    // The access mode is a two-bit value, not a set of flags: modeRead is 0 and cannot be tested
    // with &.
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const char* path, UINT flags); // throws CFileException on failure
    virtual ~CFile();
    // A copy would share the descriptor, and both destructors would close it.
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Returns false and fills `error` (when given) on failure.
    virtual bool Open(const char* path, UINT flags, CFileException* error = nullptr);
    virtual void Close();
    virtual void Abort(); // closes without throwing
    bool IsOpen() const { return m_fd >= 0; }

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual std::uint64_t Seek(std::int64_t offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    // Returns the new position, which is the file's length.
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t length);
    // Nothing to do: Write hands its bytes straight to the system and keeps no buffer here.
    virtual void Flush() {}

    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;

    static bool GetStatus(const char* path, CFileStatus& status);
    static bool Exists(const char* path);
    static void Remove(const char* path);                 // throws CFileException
    static void Rename(const char* from, const char* to); // throws CFileException

protected:
    CString m_path;

private:
    int m_fd = -1;
};

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
    CMemFile(const void* data, size_t size);

    // Ignores its arguments and keeps the bytes and the position; call SeekToBegin() to read from
    // the start.
    bool Open(const char*, UINT, CFileException* = nullptr) override { return true; }
    // The bytes outlive Close, so Data() can still be read afterwards.
    void Close() override {}
    void Abort() override {}
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    std::uint64_t Seek(std::int64_t offset, UINT from) override;
    std::uint64_t GetPosition() const override { return m_pos; }
    std::uint64_t GetLength() const override { return m_data.size(); }
    void SetLength(std::uint64_t length) override;

    const std::vector<std::uint8_t>& Data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
    // May lie beyond m_data.size() after a Seek; Read then gives 0 bytes.
    std::uint64_t m_pos = 0;
};
