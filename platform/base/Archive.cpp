/*
 * Serialises numbers, strings and small structures to or from a CFile through one memory buffer.
 * An archive works in one direction, fixed at construction: storing gathers bytes in the buffer
 * until Flush hands them to the file, while loading fills the buffer ahead and consumes it from
 * m_bufPos. When loading, the bytes from m_bufPos to m_bufLen are still unread; when storing, the
 * first m_bufLen bytes are still unwritten. Using the wrong direction or running out of data in a
 * typed read throws CArchiveException. Call Close before the file is used again, as it also lets
 * write errors reach the caller.
 */
#include "platform/base/Archive.h"

#include <cstring>

namespace {
constexpr size_t kBufferSize = 16 * 1024;
}

// Any mode without the load bit makes a storing archive. The file is borrowed: neither Close nor
// the destructor closes it.
CArchive::CArchive(CFile* file, UINT mode) : m_file(file), m_loading((mode & load) != 0)
{
    m_buf.resize(kBufferSize);
}

CArchive::~CArchive()
{
    try {
        if (m_file && !m_loading) Flush();
    } catch (...) {
        // A failed write at destruction has no one to report to; Close() reports it.
    }
}

void CArchive::Close()
{
    Flush();
    if (m_loading && m_file && m_bufPos < m_bufLen) {
        // Leave the file positioned just after what was consumed.
        m_file->Seek(-static_cast<std::int64_t>(m_bufLen - m_bufPos), CFile::current);
    }
    m_bufPos = m_bufLen = 0;
    m_file = nullptr;
}

void CArchive::Flush()
{
    if (!m_file) return;
    if (!m_loading && m_bufLen) {
        // The count is cleared only once the write has returned, so a write that throws leaves the
        // bytes in the buffer.
        m_file->Write(m_buf.data(), static_cast<UINT>(m_bufLen));
        m_bufLen = 0;
    }
}

void CArchive::checkLoading() const
{
    if (!m_loading) throw CArchiveException(CArchiveException::writeOnly);
}

void CArchive::checkStoring() const
{
    if (m_loading) throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::fill(size_t need)
{
    // Moves what is left to the front and reads more, up to a full buffer.
    size_t left = m_bufLen - m_bufPos;
    // Source and target can overlap, hence memmove. With 3 bytes left and 8 needed, the 3 go to
    // the front and up to 16381 more are read behind them.
    if (left) std::memmove(m_buf.data(), m_buf.data() + m_bufPos, left);
    m_bufPos = 0;
    m_bufLen = left;
    if (need > m_buf.size()) m_buf.resize(need);
    while (m_bufLen < need) {
        UINT n = m_file->Read(m_buf.data() + m_bufLen, static_cast<UINT>(m_buf.size() - m_bufLen));
        // End of file is not reported from here: the caller has to compare what is now available
        // with what it needs.
        if (n == 0) break;
        m_bufLen += n;
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    checkLoading();
    auto* out = static_cast<std::uint8_t*>(buffer);
    UINT done = 0;
    size_t avail = m_bufLen - m_bufPos;
    if (avail) {
        size_t n = avail < count ? avail : count;
        std::memcpy(out, m_buf.data() + m_bufPos, n);
        m_bufPos += n;
        done = static_cast<UINT>(n);
    }
    // Gets here only with the buffer used up, so reading straight from the file keeps the byte
    // order. At the end of the file the result is less than count, without an exception.
    if (done < count && m_file) done += m_file->Read(out + done, count - done);
    return done;
}

void CArchive::ReadExact(void* buffer, size_t count)
{
    checkLoading();
    // Checking first means that a request larger than the remaining data throws before any byte is
    // consumed.
    EnsureAvailable(count);
    if (Read(buffer, static_cast<UINT>(count)) != count) throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    checkStoring();
    // With 16000 bytes waiting, 500 more would pass 16384, so the 16000 go out first and the 500
    // start a new buffer. A block larger than the whole buffer goes directly to the file, after
    // that flush so that the order holds.
    if (m_bufLen + count > m_buf.size()) {
        Flush();
        if (count > m_buf.size()) {
            m_file->Write(buffer, count);
            return;
        }
    }
    std::memcpy(m_buf.data() + m_bufLen, buffer, count);
    m_bufLen += count;
}

std::uint64_t CArchive::BytesLeft() const
{
    if (!m_loading || !m_file) return 0;
    // The file position already includes what was read ahead, so the unread buffer is added back.
    // For a 100-byte file read in whole with 30 bytes consumed, the file has 0 left and the buffer
    // 70.
    std::uint64_t len = m_file->GetLength(), pos = m_file->GetPosition();
    std::uint64_t inFile = len > pos ? len - pos : 0;
    return inFile + (m_bufLen - m_bufPos);
}

void CArchive::EnsureAvailable(std::uint64_t count, std::uint64_t itemSize) const
{
    checkLoading();
    // Dividing avoids the overflow that count * itemSize could have with a corrupt count. With 10
    // bytes left and items of 4, 10 / 4 is 2, so a count of 3 is refused.
    if (itemSize && count > BytesLeft() / itemSize) throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::SeekToBegin()
{
    Flush();
    // When loading, this drops bytes read ahead from the old position; they would otherwise be
    // returned before those at the start.
    m_bufPos = m_bufLen = 0;
    m_file->SeekToBegin();
}

template <class T>
void CArchive::put(T v)
{
    checkStoring();
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T)); // the platforms we build for are little-endian
    Write(bytes, sizeof(T));
}

template <class T>
T CArchive::get()
{
    checkLoading();
    // The second test is needed because fill stops quietly at the end of the file. Bytes of an
    // incomplete value stay unconsumed.
    if (m_bufLen - m_bufPos < sizeof(T)) {
        fill(sizeof(T));
        if (m_bufLen - m_bufPos < sizeof(T)) throw CArchiveException(CArchiveException::endOfFile);
    }
    T v;
    std::memcpy(&v, m_buf.data() + m_bufPos, sizeof(T));
    m_bufPos += sizeof(T);
    return v;
}

CArchive& CArchive::operator<<(bool v) { put<std::uint8_t>(v ? 1 : 0); return *this; }
CArchive& CArchive::operator<<(std::int8_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::uint8_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(char v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::int16_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::uint16_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::int32_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::uint32_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::int64_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(std::uint64_t v) { put(v); return *this; }
CArchive& CArchive::operator<<(float v) { put(v); return *this; }
CArchive& CArchive::operator<<(double v) { put(v); return *this; }

// Stored as left, top, right, bottom in 32 bits each, 16 bytes in all, whatever width the platform
// gives the fields. The reader must keep this order.
CArchive& CArchive::operator<<(const RECT& r)
{
    put<std::int32_t>(r.left);
    put<std::int32_t>(r.top);
    put<std::int32_t>(r.right);
    put<std::int32_t>(r.bottom);
    return *this;
}

CArchive& CArchive::operator<<(const POINT& p)
{
    put<std::int32_t>(p.x);
    put<std::int32_t>(p.y);
    return *this;
}

CArchive& CArchive::operator<<(const SIZE& s)
{
    put<std::int32_t>(s.cx);
    put<std::int32_t>(s.cy);
    return *this;
}

CArchive& CArchive::operator>>(bool& v) { v = get<std::uint8_t>() != 0; return *this; }
CArchive& CArchive::operator>>(std::int8_t& v) { v = get<std::int8_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint8_t& v) { v = get<std::uint8_t>(); return *this; }
CArchive& CArchive::operator>>(char& v) { v = get<char>(); return *this; }
CArchive& CArchive::operator>>(std::int16_t& v) { v = get<std::int16_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint16_t& v) { v = get<std::uint16_t>(); return *this; }
CArchive& CArchive::operator>>(std::int32_t& v) { v = get<std::int32_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint32_t& v) { v = get<std::uint32_t>(); return *this; }
CArchive& CArchive::operator>>(std::int64_t& v) { v = get<std::int64_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint64_t& v) { v = get<std::uint64_t>(); return *this; }
CArchive& CArchive::operator>>(float& v) { v = get<float>(); return *this; }
CArchive& CArchive::operator>>(double& v) { v = get<double>(); return *this; }

CArchive& CArchive::operator>>(RECT& r)
{
    // All four fields are read before any is assigned, so a short read changes nothing.
    std::int32_t l = get<std::int32_t>(), t = get<std::int32_t>(), rr = get<std::int32_t>(), b = get<std::int32_t>();
    r.left = l;
    r.top = t;
    r.right = rr;
    r.bottom = b;
    return *this;
}

CArchive& CArchive::operator>>(POINT& p)
{
    std::int32_t x = get<std::int32_t>(), y = get<std::int32_t>();
    p.x = x;
    p.y = y;
    return *this;
}

CArchive& CArchive::operator>>(SIZE& s)
{
    // Both fields are checked for at once, so a cut-off SIZE throws before its first half is
    // consumed.
    EnsureAvailable(8);
    std::int32_t cx = get<std::int32_t>(), cy = get<std::int32_t>();
    s.cx = cx;
    s.cy = cy;
    return *this;
}

void CArchive::WriteCString(const CString& s)
{
    checkStoring();
    std::uint64_t n = static_cast<std::uint64_t>(s.GetLength());
    // The length prefix grows with the string: 254 is stored as FE, 300 as FF 2C 01, and 65534 as
    // FF FF FF FE FF 00 00. The 16-bit form stops below 0xFFFE because ReadCString takes that
    // value as the UTF-16 marker and 0xFFFF as the sign that 32 bits follow.
    if (n < 255) {
        put<std::uint8_t>(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        put<std::uint8_t>(0xFF);
        put<std::uint16_t>(static_cast<std::uint16_t>(n));
    } else {
        put<std::uint8_t>(0xFF);
        put<std::uint16_t>(0xFFFF);
        put<std::uint32_t>(static_cast<std::uint32_t>(n));
    }
    if (n) Write(s.c_str(), static_cast<UINT>(n));
}

CString CArchive::ReadCString()
{
    checkLoading();
    bool wide = false;
    std::uint64_t n = 0;
    // Goes round a second time only after the UTF-16 marker. The bytes FF FE FF 03 give the marker
    // first, then a length of 3 units, so 6 bytes of text follow.
    for (;;) {
        std::uint8_t b = get<std::uint8_t>();
        if (b < 0xFF) { n = b; break; }
        std::uint16_t w = get<std::uint16_t>();
        if (w == 0xFFFE) {
            // UTF-16 marker: the real length prefix follows. A second marker is malformed.
            if (wide) throw CArchiveException(CArchiveException::genericException);
            wide = true;
            continue;
        }
        if (w < 0xFFFF) { n = w; break; }
        std::uint32_t d = get<std::uint32_t>();
        if (d == 0xFFFFFFFFu) throw CArchiveException(CArchiveException::genericException);
        n = d;
        break;
    }
    const std::uint64_t unit = wide ? 2 : 1;
    // Comes before the allocations, so a corrupt length throws instead of asking for a huge block.
    EnsureAvailable(n, unit);
    if (!wide) {
        std::string s(static_cast<size_t>(n), '\0');
        if (n) ReadExact(s.data(), static_cast<size_t>(n));
        return CString(std::move(s));
    }
    std::vector<std::uint8_t> raw(static_cast<size_t>(n * 2));
    if (n) ReadExact(raw.data(), raw.size());
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (size_t i = 0; i < raw.size(); i += 2) {
        char32_t cu = static_cast<char32_t>(raw[i] | (raw[i + 1] << 8));
        // A high and a low surrogate together become one question mark: 3D D8 00 DE reads as
        // 0xD83D and 0xDE00. A high one without its partner also gives one, and the unit after it
        // is converted on its own.
        if (cu >= 0xD800 && cu <= 0xDBFF && i + 3 < raw.size()) {
            char32_t lo = static_cast<char32_t>(raw[i + 2] | (raw[i + 3] << 8));
            if (lo >= 0xDC00 && lo <= 0xDFFF) i += 2; // a pair: no Windows-1252 form
            out += '?';
            continue;
        }
        int b = UnicodeToCp1252(cu);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return CString(std::move(out));
}

bool CArchive::ReadString(CString& line)
{
    checkLoading();
    line.Empty();
    bool any = false;
    for (;;) {
        if (m_bufPos == m_bufLen) {
            fill(1);
            // A last line without a newline still counts as a line; false means that not one byte
            // was left. An empty line in the middle gives true with empty text.
            if (m_bufPos == m_bufLen) return any;
        }
        char c = static_cast<char>(m_buf[m_bufPos++]);
        any = true;
        if (c == '\n') break;
        line += c;
    }
    // Makes lines ending in CR LF read like those ending in LF: "ab\r\n" gives "ab".
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r') line.Delete(line.GetLength() - 1);
    return true;
}

void CArchive::WriteString(const char* text)
{
    // Neither a length nor a newline is added, so text meant for ReadString must carry its own
    // line ends. Null writes nothing.
    if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}
